#include "app/Presentation.h"

#include <dlfcn.h>

#include <system_error>

namespace velmora::cli {

namespace {
// The module's handle, kept for the life of the process: its code is in the objects it
// made, and in what the sanitizers print of them at exit.
void* gPresentationModule = nullptr;
}  // namespace

std::filesystem::path presentationModulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path root = ec ? std::filesystem::path("..") : exe.parent_path().parent_path();
  return root / "lib" / "velmora" / "velmora_window.so";
}

std::unique_ptr<Presentation> loadPresentation(std::string* error) {
  const std::filesystem::path file = presentationModulePath();
  auto fail = [&](const std::string& why) {
    if (error) *error = "the window module " + file.string() + " " + why;
    return nullptr;
  };
  if (!gPresentationModule) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("is missing; reinstall the game");
    // Every symbol bound now, so a module that does not fit this command fails here with
    // a message rather than in the middle of a play.
    gPresentationModule = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!gPresentationModule) {
      const char* why = ::dlerror();
      return fail(std::string("cannot be loaded: ") + (why ? why : "unknown error"));
    }
  }
  auto make = reinterpret_cast<MakePresentation>(::dlsym(gPresentationModule, kPresentationEntryPoint));
  if (!make) return fail("has no entry point " + std::string(kPresentationEntryPoint) + "; reinstall the game");
  std::unique_ptr<Presentation> presentation(make(kPresentationInterfaceVersion));
  if (!presentation) return fail("was built for another version of the game; reinstall the game");
  return presentation;
}

}  // namespace velmora::cli
