#include "app/PrefsCommand.h"

#include "platform/prefs/PrefsStore.h"

#include <charconv>
#include <ostream>

namespace velmora::cli {

namespace {
constexpr const char* kUsage = "usage: velmora prefs list | get KEY | set KEY int|float|text VALUE | delete KEY | reset";
}

int runPrefsCommand(const std::filesystem::path& store, const std::vector<std::string>& words, std::ostream& out,
                    std::ostream& err) {
  if (words.empty()) {
    err << kUsage << "\n";
    return 2;
  }
  const std::string& verb = words[0];
  const size_t want = verb == "list" || verb == "reset" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 4 : 0;
  if (want == 0 || words.size() != want) {
    err << kUsage << "\n";
    return 2;
  }
  // Check the value before the store is touched, so a typo changes nothing.
  int intValue = 0;
  float floatValue = 0;
  if (verb == "set") {
    const std::string& type = words[2];
    const std::string& v = words[3];
    if (type == "int") {
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), intValue);
      if (ec != std::errc() || p != v.data() + v.size()) {
        err << "not a 32-bit integer: " << v << "\n";
        return 2;
      }
    } else if (type == "float") {
      try {
        size_t used = 0;
        floatValue = std::stof(v, &used);
        if (used != v.size()) throw std::invalid_argument(v);
      } catch (...) {
        err << "not a number: " << v << "\n";
        return 2;
      }
    } else if (type != "text") {
      err << "the type must be int, float or text\n";
      return 2;
    }
  }
  auto opened = PrefsStore::openFile(store);
  if (!opened.message.empty()) err << opened.message << "\n";
  if (!opened.store) return 1;
  PrefsStore& prefs = *opened.store;
  if (verb == "list") {
    for (const PrefEntry& e : prefs.entries()) out << e.key << "\t" << e.typeName() << "\t" << e.valueText() << "\n";
  } else if (verb == "get") {
    const PrefValue* v = prefs.find(words[1]);
    if (!v) {
      err << "no entry '" << words[1] << "'\n";
      return 1;
    }
    out << prefValueToText(*v) << "\n";
  } else if (verb == "set") {
    if (words[2] == "int") prefs.setInt(words[1], intValue);
    else if (words[2] == "float") prefs.setFloat(words[1], floatValue);
    else prefs.setString(words[1], words[3]);
  } else if (verb == "delete") {
    prefs.deleteKey(words[1]);
  } else {
    prefs.deleteAll();
  }
  prefs.save();
  return 0;
}

}  // namespace velmora::cli
