/*
 * Collects the callable-method tables of five components into one list of pointers; the tables
 * themselves stay with their classes, so the list owns none of them.
 */
#include "remoteconfig/RemoteConfigMethodTables.h"

#include "remoteconfig/CBMessages.h"
#include "remoteconfig/ExitPageImage.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"
#include "remoteconfig/gameConfigs.h"

velmora::MethodTableList remoteConfigMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&CBMessages::callableMethods());
  tables.push_back(&ExitPageImage::callableMethods());
  tables.push_back(&GameConfigs2015::callableMethods());
  tables.push_back(&ImageLoader::callableMethods());
  tables.push_back(&gameConfigs::callableMethods());
  return tables;
}
