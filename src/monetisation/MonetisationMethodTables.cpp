/*
 * Gathers pointers to both monetisation classes' method tables; the tables themselves must outlive
 * the returned list.
 */
#include "monetisation/MonetisationMethodTables.h"

#include "monetisation/AdManger_Int.h"
#include "monetisation/InAppPurchaseManager.h"

velmora::MethodTableList monetisationMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&AdManger_Int::callableMethods());
  tables.push_back(&InAppPurchaseManager::callableMethods());
  return tables;
}
