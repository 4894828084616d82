#pragma once

#include "platform/app/Settings.h"

#include <string>

namespace velmora {

// The settings that the App and the command read as numbers or flags, each with the
// values it may take. Reading one that is out of its range, or not a number at all,
// would fall back to its default without a word, so a deployment's typo would go
// unseen; the command checks them all before anything is played.
// Empty when every such setting present is in its range, else one line naming the first
// that is not, its value and what it must be.
std::string checkSettingValues(const Settings& settings);

}  // namespace velmora
