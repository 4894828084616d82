/*
 * Lists pointers to tables held as statics, which outlive the returned list.
 */
#include "demos/DemosMethodTables.h"

#include "demos/DestroyProjectile.h"

velmora::MethodTableList demosMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&DestroyProjectile::callableMethods());
  return tables;
}
