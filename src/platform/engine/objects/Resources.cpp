/*
 * Keeps templates, assets and texts in maps by name. Templates and texts must be registered first,
 * and registering a name again replaces the earlier entry. Clips, materials and textures are
 * instead made by the first request for them, and later requests share that one.
 */
#include "platform/engine/objects/Resources.h"

#include "platform/engine/Engine.h"

#include <fstream>
#include <sstream>

namespace velmora {

void Resources::registerTemplate(std::string name, TemplateBuilder builder) {
  templates_[std::move(name)] = std::move(builder);
}

bool Resources::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

SceneObject* Resources::instantiate(Engine& engine, std::string_view name) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    engine.log().error("no template named '{}' among the resources", name);
    return nullptr;
  }
  // Held until the builder returns, so the components it adds awake when the whole tree is
  // complete.
  Engine::BuildScope scope(engine);
  return &it->second(engine);
}

// The first request fixes the length: after clip("a", 2), clip("a", 5) still returns the clip of
// length 2.
const AudioClip* Resources::clip(std::string_view name, float length) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second.get();
  auto c = std::make_unique<AudioClip>(AudioClip{std::string(name), length});
  const AudioClip* p = c.get();
  // The map owns the clip through a pointer, so p stays good as further entries are added.
  clips_.emplace(std::string(name), std::move(c));
  return p;
}

// The material is shared and can be changed: a new colour shows for everyone who asked for this
// name.
Material* Resources::material(std::string_view name) {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second.get();
  auto m = std::make_unique<Material>();
  m->name = std::string(name);
  Material* p = m.get();
  materials_.emplace(std::string(name), std::move(m));
  return p;
}

std::shared_ptr<const Texture> Resources::texture(std::string_view name, int width, int height) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  auto t = std::make_shared<Texture>(Texture{std::string(name), width, height, {}});
  textures_.emplace(std::string(name), t);
  return t;
}

void Resources::registerText(std::string name, std::string content) { texts_[std::move(name)] = std::move(content); }

std::optional<std::string> Resources::loadText(std::string_view name) const {
  // Registered text wins over a file of the same name.
  if (auto it = texts_.find(name); it != texts_.end()) return it->second;
  if (resourceDir_.empty() || name.empty() || name.find("..") != std::string_view::npos) return std::nullopt;
  // The bare name comes first, so a name that already carries its extension is read as given.
  for (const char* ext : {"", ".xml", ".txt", ".json"}) {
    const std::filesystem::path p = resourceDir_ / (std::string(name) + ext);
    std::error_code ec;
    // With the error code, a path that cannot be queried counts as no file and the next extension
    // is tried, instead of an exception.
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  return std::nullopt;
}

}  // namespace velmora
