#pragma once

#include "platform/engine/schedule/MethodTable.h"

// The tables of methods callable by name of every game library, each library's list in
// turn. Calling it builds them all; the game does so when it registers its content.
velmora::MethodTableList gameMethodTables();
