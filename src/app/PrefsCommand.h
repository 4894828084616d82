#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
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

// What is wrong with a key given by a person, or empty: a key is a non-empty text
// without control characters, so that every listing shows it as it is.
std::string keyProblem(std::string_view key);

// A key or text value on one line of `prefs list`: backslash, tab, newline, carriage
// return and the other control characters written as \\, \t, \n, \r and \xNN, so a
// value can neither break its line nor fake another entry.
std::string escapeForListing(std::string_view text);

}  // namespace velmora::cli
