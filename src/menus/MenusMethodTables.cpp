/*
 * Collects the method tables of the menu components into one list. The list holds pointers, so
 * each table must outlive it; a component whose table is not pushed here is absent from the
 * result.
 */
#include "menus/MenusMethodTables.h"

#include "menus/HorseSelectionTween.h"
#include "menus/MenuPage.h"
#include "menus/UnlockAll.h"
#include "menus/WatchToUnlockWeapon.h"
#include "menus/loadRotater.h"
#include "menus/type3Script.h"

velmora::MethodTableList menusMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&HorseSelectionTween::callableMethods());
  tables.push_back(&MenuPage::callableMethods());
  tables.push_back(&UnlockAll::callableMethods());
  tables.push_back(&WatchToUnlockWeapon::callableMethods());
  tables.push_back(&loadRotater::callableMethods());
  tables.push_back(&type3Script::callableMethods());
  return tables;
}
