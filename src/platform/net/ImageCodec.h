#pragma once

#include "platform/engine/objects/Resources.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// Decodes PNG, JPEG, GIF (first frame) or BMP into rgba rows, top row first. An image
// larger than `maxPixels` is refused from its header alone, before any pixel memory is
// taken. Nothing on failure, with the decoder's reason in `reason`.
std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string name, std::uint64_t maxPixels,
                                   std::string* reason = nullptr);

// PNG of a texture's rgba rows (top row first). Empty, with `error`, when the texture
// carries no pixels or its pixel buffer does not match its size.
std::vector<std::uint8_t> encodePng(const Texture& texture, std::string* error = nullptr);
bool writePng(const Texture& texture, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace velmora
