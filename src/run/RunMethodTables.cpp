/*
 * Gathers the method tables of the run's classes into one list, which holds pointers to the tables
 * and not copies.
 */
#include "run/RunMethodTables.h"

#include "run/CameraFollow.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"
#include "run/mute.h"
#include "run/playerControl.h"
#include "run/playerSetMovement.h"
#include "run/runAndJumpSound.h"

velmora::MethodTableList runMethodTables() {
  velmora::MethodTableList tables;
  // The tables of PlyerMStright and SmoothFollowCs are function statics, so their pointers stay
  // valid after this list is gone.
  tables.push_back(&CameraFollow::callableMethods());
  tables.push_back(&LoopTrackCs::callableMethods());
  tables.push_back(&PlyerMStright::callableMethods());
  tables.push_back(&SmoothFollowCs::callableMethods());
  tables.push_back(&mute::callableMethods());
  tables.push_back(&playerControl::callableMethods());
  tables.push_back(&playerSetMovement::callableMethods());
  tables.push_back(&runAndJumpSound::callableMethods());
  return tables;
}
