#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::cli {

struct PrefsCommandOptions {
  bool json = false;  // `list` prints one JSON array instead of lines
};

// `velmora prefs list | get KEY | set KEY TYPE VALUE | delete KEY | reset`: shows and
// edits the stored progress. Returns the process exit code: 0 done; 2 bad arguments
// (nothing opened); 1 the store could not be opened or did not take the change (then
// the file is as it was).
int runPrefsCommand(const std::filesystem::path& store, const std::vector<std::string>& words, std::ostream& out,
                    std::ostream& err, const PrefsCommandOptions& options = {});

}  // namespace velmora::cli
