#pragma once

#include "platform/engine/schedule/MethodTable.h"

// The tables of every core class with methods callable by name, one line per class
// (how a class gets its table: platform/engine/schedule/MethodTable.h).
velmora::MethodTableList coreMethodTables();
