#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velmora {

// How the web client talks to servers. TLS peers and host names are always verified;
// the two CA fields only choose which trust store does it (a test CA, a deployment's
// own bundle). There is deliberately no way to switch verification off.
struct WebSettings {
  double connectTimeout = 10;  // seconds until a connection must be established
  double totalTimeout = 30;    // seconds for the whole transfer, redirects included
  int maxRedirects = 5;
  std::string userAgent = "Velmora/0.1";
  std::filesystem::path caBundle;     // empty: the system's CA bundle
  std::filesystem::path caDirectory;  // empty: none beyond the bundle
  // A server (or a file) cannot make the game hold more than this in memory.
  std::size_t maxBodyBytes = std::size_t{32} << 20;
  // Decoded images above this many pixels are refused before stb allocates for them.
  std::uint64_t maxImagePixels = std::uint64_t{4096} * 4096;
  // Addresses missing from the answer table fail instead of reaching the network, so
  // a headless run never leaves the machine unless it asks to.
  bool sandboxOnly = true;
  // Where a relative file address ("file:allcommon.xml", no slash after the colon) is
  // read from: the game's resource folder. Empty: relative file addresses fail.
  std::filesystem::path fileRoot;
};

}  // namespace velmora
