#pragma once

#include "platform/engine/Engine.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/WebClient.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace velmora::testing {

using test::TempDir;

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
