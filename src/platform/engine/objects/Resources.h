#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;
class SceneObject;

// An image. Built-in textures are named placeholders; downloaded ones carry pixels.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // empty for named placeholders
};

// A sound. Headless, a clip is its name and its length.
struct AudioClip {
  std::string name;
  float length = 1.0f;
};

// A surface look: a name, a colour and a main texture.
struct Material {
  std::string name;
  float color[4] = {1, 1, 1, 1};
  std::shared_ptr<const Texture> mainTexture;
};

// The game's resources: object templates (builders of object trees) by name, textures,
// clips, materials and text assets. Clips, materials and textures asked for by name are
// created on first use and live as long as the engine, so components may keep pointers.
class Resources {
 public:
  using TemplateBuilder = std::function<SceneObject&(Engine&)>;

  void registerTemplate(std::string name, TemplateBuilder builder);
  bool hasTemplate(std::string_view name) const;
  // Builds a fresh copy of the named template; null (and a diagnostic) when unknown.
  SceneObject* instantiate(Engine& engine, std::string_view name) const;

  const AudioClip* clip(std::string_view name, float length = 1.0f);
  Material* material(std::string_view name);
  std::shared_ptr<const Texture> texture(std::string_view name, int width = 256, int height = 256);

  // Text assets: registered in code or read from the resource folder (name, name.xml,
  // name.txt, name.json, in that order).
  void registerText(std::string name, std::string content);
  std::optional<std::string> loadText(std::string_view name) const;
  void setResourceDirectory(std::filesystem::path dir) { resourceDir_ = std::move(dir); }
  const std::filesystem::path& resourceDirectory() const { return resourceDir_; }

 private:
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::filesystem::path resourceDir_;
};

}  // namespace velmora
