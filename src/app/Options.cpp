#include "app/Options.h"

#include <cstdlib>

#ifndef VELMORA_RESOURCE_DIR
#define VELMORA_RESOURCE_DIR "resources"
#endif

namespace velmora::cli {

std::filesystem::path defaultPrefsPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "velmora" / "prefs.sqlite";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "velmora" / "prefs.sqlite";
  return std::filesystem::path("velmora-prefs.sqlite");
}

std::filesystem::path defaultSettingsPath() {
  if (const char* dir = std::getenv("VELMORA_RESOURCES"); dir && *dir) return std::filesystem::path(dir) / "settings.json";
  return std::filesystem::path(VELMORA_RESOURCE_DIR) / "settings.json";
}

}  // namespace velmora::cli
