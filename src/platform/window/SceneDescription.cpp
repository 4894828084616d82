/*
 * Turns the live scene into JSON. describeScene gathers the clock, screen, camera and render
 * settings, then walks the objects and hands their components to describeComponent, and finally
 * lists the items that the GUI layout builds. Engine types are recognised by dynamic_cast, and
 * small helpers give vectors, colours and rectangles one array form. Absent references are written
 * as null, so their keys stay in place for a reader of the dump.
 */
#include "platform/window/SceneDescription.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/ScreenFader.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/window/GuiLayout.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace velmora {

namespace {

// These three fix the order of the numbers in the dump: x, y, z for vectors, r, g, b, a for
// colours, and x, y, width, height for rectangles.
Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json color(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json rect(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// Adds to the object that describeComponent has begun. The common fields come first, then those of
// the matching shape; a collider of another kind keeps just the common ones.
void describeCollider(const Collider& c, Json& j) {
  j["isTrigger"] = c.isTrigger();
  j["center"] = vec(c.center());
  j["inWorld"] = c.inWorld();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    j["size"] = vec(box->size());
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    j["radius"] = sphere->radius();
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    j["radius"] = capsule->radius();
    j["height"] = capsule->height();
    j["direction"] = capsule->direction();
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    j["vertices"] = mesh->vertices().size();
    // Three indices make a triangle, and the integer division drops a remainder: 7 indices count
    // as 2 triangles.
    j["triangles"] = mesh->indices().size() / 3;
    j["convex"] = mesh->isConvex();
  }
}

}  // namespace

std::string componentTypeName(const Component& component) {
  // typeid on a reference to a polymorphic object gives the class it really has, not Component.
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter. When it fails, the
  // raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  constexpr std::string_view kOwn = "velmora::";
  // Only a leading namespace is removed; the same words further inside a name, as in a template
  // argument, stay.
  if (name.starts_with(kOwn)) name.erase(0, kOwn.size());
  return name;
}

// The first matching cast wins, so a component is described as one kind only. A type that matches
// none, such as a game's own script, still gets its name and enabled state. A new kind that
// derives from one tested here must be tested before its base, or the base's branch would take it.
Json describeComponent(const Component& c) {
  Json j{{"type", componentTypeName(c)}, {"enabled", c.enabled()}};
  if (const auto* r = dynamic_cast<const Renderer*>(&c)) {
    j["material"] = r->material.name;
    j["color"] = color(r->color());
  } else if (const auto* collider = dynamic_cast<const Collider*>(&c)) {
    describeCollider(*collider, j);
  } else if (const auto* body = dynamic_cast<const Rigidbody*>(&c)) {
    j["mass"] = body->mass();
    j["isKinematic"] = body->isKinematic();
    j["useGravity"] = body->useGravity();
    j["velocity"] = vec(body->velocity());
  } else if (const auto* cam = dynamic_cast<const Camera*>(&c)) {
    j["fieldOfView"] = cam->fieldOfView;
    j["nearClip"] = cam->nearClip;
    j["farClip"] = cam->farClip;
  } else if (const auto* tex = dynamic_cast<const GuiTexture*>(&c)) {
    // Json() is null, which tells a missing texture apart from one whose name is empty.
    j["texture"] = tex->texture ? Json(tex->texture->name) : Json();
    j["color"] = color(tex->color);
    j["pixelInset"] = rect(tex->pixelInset());
    j["screenRect"] = rect(tex->screenRect());
    j["depth"] = tex->depth();
  } else if (const auto* text = dynamic_cast<const GuiText*>(&c)) {
    j["text"] = text->text();
    j["fontSize"] = text->fontSize;
    j["bold"] = text->bold;
    j["color"] = color(text->color);
  } else if (const auto* mesh = dynamic_cast<const TextMesh*>(&c)) {
    j["text"] = mesh->text();
    j["fontSize"] = mesh->fontSize;
  } else if (const auto* ui = dynamic_cast<const UiText*>(&c)) {
    j["text"] = ui->text();
    j["fontSize"] = ui->fontSize;
  } else if (const auto* image = dynamic_cast<const UiImage*>(&c)) {
    j["sprite"] = image->sprite ? Json(image->sprite->name) : Json();
    j["fillAmount"] = image->fillAmount();
  } else if (const auto* light = dynamic_cast<const Light*>(&c)) {
    j["lightType"] = light->type == Light::Type::Directional ? "directional"
                     : light->type == Light::Type::Spot      ? "spot"
                                                             : "point";
    j["color"] = color(light->color);
    j["intensity"] = light->intensity;
  } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(&c)) {
    j["playing"] = ps->isPlaying();
    j["maxParticles"] = ps->maxParticles;
  } else if (const auto* audio = dynamic_cast<const AudioSource*>(&c)) {
    j["clip"] = audio->clip ? Json(audio->clip->name) : Json();
    j["playing"] = audio->isPlaying();
    j["volume"] = audio->volume;
  } else if (const auto* fader = dynamic_cast<const ScreenFader*>(&c)) {
    j["fading"] = fader->fading();
    j["cover"] = color(fader->cover());
  }
  return j;
}

Json describeScene(Engine& engine, const GuiLayout& layout) {
  const Time& time = engine.time();
  Json scene{{"time", time.time()},
             {"realtime", time.realtimeSinceStartup()},
             {"frame", time.frameCount()},
             {"timeScale", time.timeScale()},
             {"scene", engine.scenes().activeSceneName()},
             {"screen", {{"width", engine.screen().width()}, {"height", engine.screen().height()}}}};

  // A scene without a main camera is still described, with the camera as null.
  if (const Camera* cam = engine.mainCamera()) {
    const Transform& t = cam->transform();
    scene["camera"] = {{"object", cam->sceneObject().name()},
                       {"position", vec(t.position())},
                       {"rotation", vec(t.eulerAngles())},
                       {"forward", vec(t.forward())},
                       {"fieldOfView", cam->fieldOfView},
                       {"nearClip", cam->nearClip},
                       {"farClip", cam->farClip}};
  } else {
    scene["camera"] = nullptr;
  }

  const RenderSettings& rs = engine.renderSettings();
  // The sky's name and colour come from the same skybox material, so both are null when none is
  // set.
  scene["renderSettings"] = {{"skybox", rs.skybox ? Json(rs.skybox->name) : Json()},
                             {"skyColor", rs.skybox ? Json::array({rs.skybox->color[0], rs.skybox->color[1],
                                                                   rs.skybox->color[2], rs.skybox->color[3]})
                                                    : Json()},
                             {"fog", rs.fog},
                             {"fogStart", rs.fogStart},
                             {"fogEnd", rs.fogEnd},
                             {"ambientLight", color(rs.ambientLight)}};

  Json objects = Json::array();
  for (const auto& o : engine.objects()) {
    // Objects on their way out are left out although the engine still lists them; inactive ones
    // stay and show it in their two active fields.
    if (o->markedForDestroy()) continue;
    const Transform& t = o->transform();
    Json components = Json::array();
    for (const auto& c : o->components())
      if (!c->destroyed()) components.push_back(describeComponent(*c));
    // The list is flat: the hierarchy is rebuilt by matching a parent's id against the ids of
    // other entries, and a null parent marks a root. Position, rotation and scale are read from
    // the transform's world values, so they need no parent to be understood.
    objects.push_back({{"id", o->instanceId()},
                       {"name", o->name()},
                       {"tag", o->tag()},
                       {"layer", o->layer()},
                       {"activeSelf", o->activeSelf()},
                       {"activeInHierarchy", o->activeInHierarchy()},
                       {"parent", t.parent() ? Json(t.parent()->sceneObject().instanceId()) : Json()},
                       {"position", vec(t.position())},
                       {"rotation", vec(t.eulerAngles())},
                       {"scale", vec(t.lossyScale())},
                       {"components", std::move(components)}});
  }
  scene["objects"] = std::move(objects);

  std::vector<GuiDrawItem> items;
  // SceneRenderer::drawGui builds its items through the same call, so with the same fonts the dump
  // lists what a picture draws, in the same painting order.
  layout.build(engine, items);
  Json gui = Json::array();
  for (const GuiDrawItem& i : items) {
    Json g{{"kind", i.kind == GuiDrawItem::Kind::Image  ? "image"
                    : i.kind == GuiDrawItem::Kind::Text ? "text"
                                                        : "fill"},
           {"object", i.object ? Json(i.object->name()) : Json()},
           {"rect", rect(i.rect)},
           {"color", color(i.color)}};
    // The item's text field serves two kinds: for an image it holds the texture's name, for a text
    // the words shown.
    if (i.kind == GuiDrawItem::Kind::Image) g["texture"] = i.text;
    if (i.kind == GuiDrawItem::Kind::Text) {
      g["text"] = i.text;
      g["size"] = i.textSize;
    }
    gui.push_back(std::move(g));
  }
  scene["gui"] = std::move(gui);
  return scene;
}

}  // namespace velmora
