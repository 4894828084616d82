#pragma once

#include <string>
#include <string_view>

namespace velmora::cli {

// What is wrong with a key given by a person (`prefs`, a script's `pref`), or empty: a key
// is a non-empty text without control characters, so that every listing shows it as it is.
std::string keyProblem(std::string_view key);

// A key or text value on one line of `prefs list`: backslash, tab, newline, carriage
// return and the other control characters written as \\, \t, \n, \r and \xNN, so a
// value can neither break its line nor fake another entry.
std::string escapeForListing(std::string_view text);

}  // namespace velmora::cli
