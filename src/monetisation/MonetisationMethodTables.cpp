#include "monetisation/MonetisationMethodTables.h"

#include "monetisation/InAppPurchaseManager.h"

velmora::MethodTableList monetisationMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&InAppPurchaseManager::callableMethods());
  return tables;
}
