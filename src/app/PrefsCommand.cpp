#include "app/PrefsCommand.h"

#include "app/PrefsText.h"
#include "platform/prefs/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace velmora::cli {

namespace {

constexpr const char* kUsage =
    "usage: velmora prefs list [--json] | get KEY | set KEY int|float|text VALUE | delete KEY | reset";

using Json = nlohmann::ordered_json;

// JSON has no NaN or infinities; those floats are given by name as texts.
Json floatJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  return f;
}

Json valueJson(const PrefValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          return floatJson(v);
        else
          return Json(v);
      },
      value);
}

void writeJsonListing(const std::vector<PrefEntry>& entries, std::ostream& out) {
  Json list = Json::array();
  for (const PrefEntry& e : entries)
    list.push_back({{"key", e.key}, {"type", e.typeName()}, {"value", valueJson(e.value)}});
  // Bytes that are not UTF-8 cannot be JSON text; they show as U+FFFD.
  out << list.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

void writeListing(const std::vector<PrefEntry>& entries, std::ostream& out) {
  for (const PrefEntry& e : entries) {
    // Arrays are already in JSON form, texts in them escaped.
    const std::string value = e.type() == PrefType::Text ? escapeForListing(e.valueText()) : e.valueText();
    out << escapeForListing(e.key) << "\t" << e.typeName() << "\t" << value << "\n";
  }
}

bool parseFloat(const std::string& v, float& out) {
  double d = 0;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || p != v.data() + v.size()) return false;
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace

int runPrefsCommand(const std::filesystem::path& store, const std::vector<std::string>& words, std::ostream& out,
                    std::ostream& err, const PrefsCommandOptions& options) {
  auto usage = [&] {
    err << kUsage << "\n";
    return 2;
  };
  if (words.empty()) return usage();
  const std::string& verb = words[0];
  const size_t want = verb == "list" || verb == "reset"   ? 1
                      : verb == "get" || verb == "delete" ? 2
                      : verb == "set"                     ? 4
                                                          : 0;
  if (want == 0 || words.size() != want) return usage();
  if (options.json && verb != "list") return usage();
  // Everything is checked before the store is touched, so a typo changes nothing.
  if (want >= 2) {
    if (std::string why = keyProblem(words[1]); !why.empty()) {
      err << "velmora prefs: " << why << "\n";
      return 2;
    }
  }
  int intValue = 0;
  float floatValue = 0;
  if (verb == "set") {
    const std::string& type = words[2];
    const std::string& v = words[3];
    if (type == "int") {
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), intValue);
      if (ec != std::errc() || p != v.data() + v.size()) {
        err << "velmora prefs: not a 32-bit integer: " << escapeForListing(v) << "\n";
        return 2;
      }
    } else if (type == "float") {
      if (!parseFloat(v, floatValue)) {
        err << "velmora prefs: not a number within the float range: " << escapeForListing(v) << "\n";
        return 2;
      }
    } else if (type != "text") {
      err << "velmora prefs: the type must be int, float or text\n";
      return 2;
    }
  }
  auto opened = PrefsStore::openFile(store);
  if (!opened.message.empty()) err << "velmora: " << opened.message << "\n";
  if (!opened.store) return 1;
  PrefsStore& prefs = *opened.store;
  if (verb == "list") {
    if (options.json)
      writeJsonListing(prefs.entries(), out);
    else
      writeListing(prefs.entries(), out);
    return 0;
  }
  if (verb == "get") {
    const PrefValue* v = prefs.find(words[1]);
    if (!v) {
      err << "velmora prefs: no entry '" << words[1] << "'\n";
      return 1;
    }
    out << prefValueToText(*v) << "\n";
    return 0;
  }
  if (verb == "set") {
    if (words[2] == "int")
      prefs.setInt(words[1], intValue);
    else if (words[2] == "float")
      prefs.setFloat(words[1], floatValue);
    else
      prefs.setString(words[1], words[3]);
  } else if (verb == "delete") {
    prefs.deleteKey(words[1]);
  } else {
    prefs.deleteAll();
  }
  // A change the store's log took is kept even if folding the log into the file fails
  // (the next opening folds it); only a refused write is a failure.
  prefs.save();
  if (!prefs.inSync()) {
    // The refused write left the file as it was; keep it so rather than let the store
    // slip the change in when it closes.
    err << "velmora prefs: the preference store '" << store.string() << "' did not take the change ("
        << prefs.lastError() << "); nothing was changed\n";
    prefs.dropUnsavedWrites();
    return 1;
  }
  return 0;
}

}  // namespace velmora::cli
