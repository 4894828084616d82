#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::cli {

// `velmora prefs list | get KEY | set KEY TYPE VALUE | delete KEY | reset`: shows and
// edits the stored progress. Returns the process exit code (0 done, 2 bad arguments,
// 1 the store could not be opened).
int runPrefsCommand(const std::filesystem::path& store, const std::vector<std::string>& words, std::ostream& out,
                    std::ostream& err);

}  // namespace velmora::cli
