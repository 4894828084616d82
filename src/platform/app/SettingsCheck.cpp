#include "platform/app/SettingsCheck.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace velmora {

namespace {

enum class Kind { Whole, Number, Flag };

struct Rule {
  std::string_view key;
  Kind kind;
  double min;
  double max;
  std::string_view meaning;  // what the value must be, as the message says it
};

// Seconds of the sandboxes' answers and of web timeouts: from at once to an hour (a day
// for a whole web transfer); sizes of the screen in pixels and dots per inch.
constexpr Rule kRules[] = {
    {"screen.width", Kind::Whole, 1, 16384, "a whole number of pixels from 1 to 16384"},
    {"screen.height", Kind::Whole, 1, 16384, "a whole number of pixels from 1 to 16384"},
    {"screen.dpi", Kind::Number, 1, 2000, "dots per inch from 1 to 2000"},
    {"web.connectTimeout", Kind::Number, 0, 3600, "seconds from 0 to 3600"},
    {"web.totalTimeout", Kind::Number, 0, 86400, "seconds from 0 to 86400"},
    {"web.maxRedirects", Kind::Whole, 0, 50, "a whole number from 0 to 50"},
    {"web.sandboxOnly", Kind::Flag, 0, 0, "true or false"},
    {"device.network", Kind::Flag, 0, 0, "true or false"},
    {"ads.sandbox.loadDelay", Kind::Number, 0, 3600, "seconds from 0 to 3600"},
    {"ads.sandbox.showDuration", Kind::Number, 0, 3600, "seconds from 0 to 3600"},
    {"services.sandbox.answerDelay", Kind::Number, 0, 3600, "seconds from 0 to 3600"},
    // The largest int is no order number: it marks an account that has used them all up.
    {"billing.sandbox.firstOrderNumber", Kind::Whole, 1, INT_MAX, "a whole number from 1 to 2147483647"},
    // The launch: the document's game element (0 stands for 1, with a toast), a day at most
    // between rating prompts, an hour at most before the menu.
    {"remoteconfig.gameXmlId", Kind::Whole, 0, 9999, "a whole number from 0 to 9999"},
    {"remoteconfig.testingBuild", Kind::Flag, 0, 0, "true or false"},
    {"remoteconfig.ratingTimeInSec", Kind::Whole, 0, 86400, "a whole number of seconds from 0 to 86400"},
    {"remoteconfig.menuLoadTime", Kind::Whole, 0, 3600, "a whole number of seconds from 0 to 3600"},
    {"analytics.useHttps", Kind::Flag, 0, 0, "true or false"},
    {"analytics.queueLimit", Kind::Whole, 0, 100000, "a whole number from 0 to 100000"},
};

bool fits(const Rule& rule, const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  switch (rule.kind) {
    case Kind::Whole: {
      long long v = 0;
      const auto [p, ec] = std::from_chars(b, e, v);
      return ec == std::errc() && p == e && v >= rule.min && v <= rule.max;
    }
    case Kind::Number: {
      double v = 0;
      const auto [p, ec] = std::from_chars(b, e, v);
      return ec == std::errc() && p == e && std::isfinite(v) && v >= rule.min && v <= rule.max;
    }
    case Kind::Flag:
      return text == "true" || text == "false" || text == "1" || text == "0" || text == "on" || text == "off";
  }
  return false;
}

}  // namespace

std::string checkSettingValues(const Settings& settings) {
  for (const Rule& rule : kRules) {
    if (!settings.has(rule.key)) continue;
    const std::string value = settings.get(rule.key);
    if (fits(rule, value)) continue;
    const std::string shown = value.size() > 40 ? value.substr(0, 40) + "..." : value;
    return "setting " + std::string(rule.key) + " = '" + shown + "' must be " + std::string(rule.meaning);
  }
  return {};
}

}  // namespace velmora
