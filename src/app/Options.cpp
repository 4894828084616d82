/*
 * Builds default paths from environment variables and the running binary's own location; it
 * neither creates them nor checks that they exist.
 */
#include "app/Options.h"

#include <cstdlib>
#include <system_error>

namespace velmora::cli {

std::filesystem::path defaultPrefsPath() {
  // A relative value is passed over like an empty one, so the store's place doesn't shift with the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "velmora" / "prefs.sqlite";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "velmora" / "prefs.sqlite";
  return std::filesystem::path("velmora-prefs.sqlite");
}

std::filesystem::path resourceDirectory() {
  if (const char* dir = std::getenv("VELMORA_RESOURCES"); dir && *dir) return dir;
  // Installed as <prefix>/bin/velmora beside <prefix>/share/velmora; the build tree is laid
  // out the same way.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "resources";
  // Dropping two components turns /opt/v/bin/velmora into /opt/v, giving /opt/v/share/velmora.
  return exe.parent_path().parent_path() / "share" / "velmora";
}

std::filesystem::path defaultSettingsPath() { return resourceDirectory() / "settings.json"; }

}  // namespace velmora::cli
