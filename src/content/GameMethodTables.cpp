/*
 * Joins the method table lists of the game's libraries into one, in the order the list functions
 * are written below.
 */
#include "content/GameMethodTables.h"

#include "core/CoreMethodTables.h"
#include "demos/DemosMethodTables.h"
#include "menus/MenusMethodTables.h"
#include "monetisation/MonetisationMethodTables.h"
#include "remoteconfig/RemoteConfigMethodTables.h"
#include "run/RunMethodTables.h"
#include "social/SocialMethodTables.h"

velmora::MethodTableList gameMethodTables() {
  velmora::MethodTableList tables;
  // Only pointers are copied, so the tables themselves must outlive the returned list.
  for (velmora::MethodTableList (*list)() :
       {coreMethodTables, remoteConfigMethodTables, socialMethodTables, monetisationMethodTables, runMethodTables,
        menusMethodTables, demosMethodTables})
    for (const velmora::MethodTable* table : list()) tables.push_back(table);
  return tables;
}
