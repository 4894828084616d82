#include "core/CoreMethodTables.h"

velmora::MethodTableList coreMethodTables() {
  velmora::MethodTableList tables;
  // No core class has methods callable by name yet; a new one is listed here.
  return tables;
}
