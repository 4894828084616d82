#pragma once

#include "platform/engine/Engine.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/WebClient.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmora::testing {

// A fresh directory under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-net-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(std::string_view name, std::string_view content) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }
  static std::string fileUrl(const std::filesystem::path& p) { return "file://" + p.string(); }

 private:
  std::filesystem::path path_;
};

// Frames until `done` holds, letting the network work in between. The deadline only keeps
// a broken build from hanging; no test depends on how long anything takes.
template <class Done>
bool stepUntil(Engine& engine, WebClient& web, Done done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    web.waitForNetwork(std::chrono::milliseconds(5));
    engine.step();
  }
  return true;
}

// A width x height texture whose pixel (x, y) is (x, y, x + y, 255).
inline Texture gradient(int width, int height) {
  Texture t;
  t.name = "gradient";
  t.width = width;
  t.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x + y), 255});
  return t;
}

inline std::string pngOf(const Texture& t) {
  const auto bytes = encodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace velmora::testing
