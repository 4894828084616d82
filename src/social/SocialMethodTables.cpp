/*
 * Gathers the method tables of two components by address, so each must outlive the list.
 */
#include "social/SocialMethodTables.h"

#include "social/FBLoginButton.h"
#include "social/FBMainMenu.h"

velmora::MethodTableList socialMethodTables() {
  velmora::MethodTableList tables;
  tables.push_back(&FBLoginButton::callableMethods());
  tables.push_back(&FBMainMenu::callableMethods());
  return tables;
}
