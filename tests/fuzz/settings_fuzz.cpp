// A settings file and a --set, as a hostile deployment could give them: the reader
// refuses or merges, never crashes, and a refused file leaves the settings as they were.
#include "platform/app/Settings.h"
#include "platform/app/SettingsCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  velmora::Settings settings;
  settings.set("kept", "1");
  std::string error;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_discarded() && !settings.mergeJson(doc, &error)) {
    if (error.empty() || settings.all().size() != 1 || settings.get("kept") != "1") std::abort();
  }
  (void)velmora::checkSettingValues(settings);
  velmora::Settings line;
  if (line.mergeAssignment(text, &error) != (text.find('=') != std::string::npos && text[0] != '=')) std::abort();
  (void)velmora::checkSettingValues(line);
  for (const auto& [key, value] : settings.all()) {
    (void)settings.getInt(key, 0);
    (void)settings.getDouble(key, 0);
    (void)settings.getBool(key, false);
  }
  return 0;
}
