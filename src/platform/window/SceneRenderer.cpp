/*
 * Draws a frame in two layers: the 3D world seen by the main camera, then the GUI over it. Shapes
 * come mainly from colliders rather than from artwork; they are culled into a list, drawn opaque
 * before see-through, and followed by particles and the highlight. GUI items from the layout are
 * gathered into batches of triangles. Shaders, buffers and cached meshes and textures live in Gl
 * and need the same OpenGL context current whenever the renderer is built, used or destroyed. The
 * drawing steps pass OpenGL state to one another, so their order and the resets at their ends
 * matter.
 */
#include "platform/window/SceneRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/window/Font.h"
#include "platform/window/GlProgram.h"
#include "platform/window/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// The normal goes through the inverse transpose of the model matrix, which keeps it perpendicular
// under uneven scaling: with scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0). The
// fragment shader brings it back to unit length.
const char* const kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
  vec4 p = model * vec4(position, 1.0);
  worldPosition = p.xyz;
  worldNormal = mat3(transpose(inverse(model))) * normal;
  gl_Position = viewProjection * p;
})";

// Lambert light from the sun plus ambient light from a sky above and a darker ground
// below, then linear fog into the sky's colour. Both sides of a face are lit, since the
// game's meshes are not wound one way.
const char* const kWorldFragment = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 cameraPosition;
uniform vec3 skyColor;
uniform vec2 fogRange;
uniform int fogOn;
uniform int unlit;
out vec4 fragColor;
void main() {
  if (unlit == 1) { fragColor = color; return; }
  vec3 n = normalize(worldNormal);
  vec3 toEye = cameraPosition - worldPosition;
  if (dot(n, toEye) < 0.0) n = -n;
  float sun = max(dot(n, toLight), 0.0);
  vec3 sky = ambient * mix(0.7, 1.15, n.y * 0.5 + 0.5);
  vec3 lit = color.rgb * (sky + lightColor * sun);
  if (fogOn == 1) {
    float f = clamp((fogRange.y - length(toEye)) / (fogRange.y - fogRange.x), 0.0, 1.0);
    lit = mix(skyColor, lit, f);
  }
  fragColor = vec4(lit, color.a);
})";

// In a perspective view w is the depth in front of the eye, so dividing by it shrinks far points:
// a pointSize of 50 gives 5 pixels at depth 10. The clamp keeps distant particles at one pixel and
// near ones at 64 or below, and the floor on w avoids dividing by zero.
const char* const kPointVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 viewProjection;
uniform float pointSize;
void main() {
  gl_Position = viewProjection * vec4(position, 1.0);
  gl_PointSize = clamp(pointSize / max(gl_Position.w, 0.01), 1.0, 64.0);
})";

// Cuts the square point down to a disc: gl_PointCoord runs from 0 to 1, so a squared distance
// above 0.25 from the middle lies outside radius 0.5.
const char* const kPointFragment = R"(#version 330 core
uniform vec4 color;
out vec4 fragColor;
void main() {
  vec2 d = gl_PointCoord - vec2(0.5);
  if (dot(d, d) > 0.25) discard;
  fragColor = color;
})";

// Maps pixels counted from the bottom left to clip space: on a screen 800 wide, x = 200 becomes
// 200 / 800 * 2 - 1 = -0.5.
const char* const kGuiVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
uniform vec2 screenSize;
out vec2 texCoord;
out vec4 vertexTint;
void main() {
  texCoord = uv;
  vertexTint = tint;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
})";

// Mode 0: an rgba image (a white pixel for flat boxes); mode 1: the font atlas, whose red
// channel is the glyph's coverage.
const char* const kGuiFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 vertexTint;
uniform sampler2D image;
uniform int mode;
out vec4 fragColor;
void main() {
  vec4 t = texture(image, texCoord);
  fragColor = mode == 1 ? vec4(vertexTint.rgb, vertexTint.a * t.r) : vertexTint * t;
})";

// The sky when a scene sets none, and the sun when it has no light.
constexpr Color kDefaultSky{0.45f, 0.6f, 0.78f, 1};
// Points from the surface towards the light and is not of unit length; drawWorld normalizes it
// before use.
constexpr Vec3 kDefaultToLight{0.3f, 0.8f, -0.5f};
// Objects farther than this beyond the fog's end are not drawn: the fog hides them.
constexpr float kFogCullMargin = 100;
constexpr Color kHighlightColor{0.2f, 1, 0.3f, 1};
// A placeholder wider or taller than this share of the screen is a board; the sizes of the
// names shown on placeholders, as shares of the screen's height.
constexpr float kBoardShare = 0.3f;
// On a screen 600 high this gives board names of 15.6 pixels and lets button names reach 30.
constexpr float kBoardNameShare = 0.026f;
constexpr float kButtonNameShare = 0.05f;

// The background clear and the fog both take their colour from here, so fogged shapes melt into
// the sky without an edge.
Color skyColor(Engine& e) {
  const Material* sky = e.renderSettings().skybox;
  if (!sky) return kDefaultSky;
  return {sky->color[0], sky->color[1], sky->color[2], 1};
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. Each step can be undone, so
// two different inputs never collide, and the same input gives the same result in every frame,
// which drawParticles depends on.
std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
// Maps the low 24 bits to the range from 0 up to but not including 1. A float holds 24 bits
// exactly, so the largest value does not round up to 1.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

// Uploads tightly packed pixels and returns a texture that the caller must delete.
GLuint makeTexture(GLint internal, int w, int h, GLenum format, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // The default alignment of 4 would expect padding after rows whose length in bytes is not a
  // multiple of four, as one-channel images can have.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The minifying filter chosen above reads mipmaps, and without them the texture would be
  // incomplete and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

// The order and size of these floats must agree with the attribute pointers set in the
// constructor: position at float 0, texture coordinates at 2, tint at 4.
struct GuiVertex {
  float x, y, u, v, r, g, b, a;
};

}  // namespace

// One shape to draw: its model matrix, colour and mesh.
struct SceneRenderer::Draw {
  Mat4 model;
  Color color;
  // Borrowed from Gl. Cached meshes sit in a std::map, whose entries do not move when others are
  // added, so the pointer holds while the list grows.
  const GpuMesh* mesh;
  // From the eye to the shape's centre; it orders the see-through shapes.
  float distance;
};

// Owns the renderer's OpenGL objects. The members compile shaders and fill buffers as they are
// constructed, so a context must already be current.
struct SceneRenderer::Gl {
  GlProgram world{kWorldVertex, kWorldFragment};
  GlProgram points{kPointVertex, kPointFragment};
  GlProgram gui{kGuiVertex, kGuiFragment};
  GpuMesh cube{meshes::cube()};
  GpuMesh sphere{meshes::sphere()};
  GpuMesh cylinder{meshes::cylinder()};
  struct MeshEntry {
    Ref<MeshCollider> collider;
    // This pointer and the two counts are a fingerprint of the mesh that was uploaded; the pointer
    // is compared and never read through.
    const void* data = nullptr;
    size_t vertices = 0, indices = 0;
    GpuMesh mesh;
  };
  std::map<const MeshCollider*, MeshEntry> meshes;
  struct ImageEntry {
    const void* data = nullptr;
    int width = 0, height = 0;
    GLuint id = 0;
  };
  std::map<const Texture*, ImageEntry> images;
  // A single white pixel: multiplied by the tint it gives the tint itself, so flat boxes go
  // through the same shader mode as images.
  GLuint white = 0;
  GLuint regularAtlas = 0, boldAtlas = 0;
  GLuint pointVao = 0, pointVbo = 0;
  GLuint guiVao = 0, guiVbo = 0;

  // Frees the names held as plain numbers; OpenGL ignores a zero among them. The meshes free
  // theirs in their own destructors, which run after this body.
  ~Gl() {
    for (auto& [key, entry] : images) glDeleteTextures(1, &entry.id);
    const GLuint textures[] = {white, regularAtlas, boldAtlas};
    for (GLuint t : textures)
      if (t) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &pointVbo);
    glDeleteVertexArrays(1, &pointVao);
    glDeleteBuffers(1, &guiVbo);
    glDeleteVertexArrays(1, &guiVao);
  }
};

// The layout starts without fonts because they are loaded further down, and is replaced once they
// are. A shader failure is recorded in error_ while the rest is still set up, so the layout serves
// a scene dump even when nothing can be drawn.
SceneRenderer::SceneRenderer() : layout_(nullptr, nullptr) {
  gl_ = std::make_unique<Gl>();
  // Keeps the first failing program's message and ignores later ones.
  for (const GlProgram* p : {&gl_->world, &gl_->points, &gl_->gui})
    if (!p->ok() && error_.empty()) error_ = p->error();

  std::string why;
  regular_ = Font::load(kRegularFontFile, &why);
  // A missing font is a warning and not an error: the world and the GUI boxes can still be drawn.
  if (!regular_) warning_ = why + "; texts are not drawn (install fonts-dejavu-core)";
  bold_ = Font::load(kBoldFontFile);
  layout_ = GuiLayout(regular_.get(), bold_.get());

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_->white = makeTexture(GL_RGBA8, 1, 1, GL_RGBA, white);
  if (regular_)
    gl_->regularAtlas = makeTexture(GL_R8, Font::kAtlasSize, Font::kAtlasSize, GL_RED, regular_->atlas().data());
  if (bold_) gl_->boldAtlas = makeTexture(GL_R8, Font::kAtlasSize, Font::kAtlasSize, GL_RED, bold_->atlas().data());

  glGenVertexArrays(1, &gl_->pointVao);
  glGenBuffers(1, &gl_->pointVbo);
  // A vertex array remembers which buffer was bound when glVertexAttribPointer ran, so the buffer
  // has to be bound before the attributes are described.
  glBindVertexArray(gl_->pointVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->pointVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  glGenVertexArrays(1, &gl_->guiVao);
  glGenBuffers(1, &gl_->guiVbo);
  glBindVertexArray(gl_->guiVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->guiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() = default;

// Clears to the sky and draws into the given rectangle of the bound framebuffer. A size below 1 is
// raised to 1. When the shaders failed, the sky colour is all that appears.
void SceneRenderer::render(Engine& engine, int x, int y, int width, int height) {
  viewportW_ = std::max(width, 1);
  viewportH_ = std::max(height, 1);
  glViewport(x, y, viewportW_, viewportH_);
  glScissor(x, y, viewportW_, viewportH_);
  // glClear ignores the viewport but respects the scissor box, so this keeps the rest of the
  // framebuffer untouched.
  glEnable(GL_SCISSOR_TEST);
  const Color sky = skyColor(engine);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (!ok()) return;
  const Screen& screen = engine.screen();
  // The aspect comes from the game's screen, not from the rectangle drawn into, so the view
  // matches the game's even when the rectangle has other proportions.
  drawWorld(engine, static_cast<float>(screen.width()) / static_cast<float>(screen.height()));
  drawGui(engine);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Returns the uploaded copy of a collider's mesh, building it on first use, when the fresh entry
// has no collider yet. The reference stays owned by the cache.
const GpuMesh& SceneRenderer::meshFor(const MeshCollider& collider) {
  Gl::MeshEntry& entry = gl_->meshes[&collider];
  // A new collider at the address of a destroyed one, or a changed mesh, is built anew.
  if (!entry.collider || entry.data != collider.vertices().data() || entry.vertices != collider.vertices().size() ||
      entry.indices != collider.indices().size()) {
    // The Ref takes a pointer to non-const; the renderer only tests it and changes nothing through
    // it.
    entry.collider = const_cast<MeshCollider*>(&collider);
    entry.data = collider.vertices().data();
    entry.vertices = collider.vertices().size();
    entry.indices = collider.indices().size();
    entry.mesh = GpuMesh(meshes::triangles(collider.vertices(), collider.indices()));
  }
  return entry.mesh;
}

// Collects the visible shapes, sends the opaque and then the see-through ones, and ends with
// particles and highlight. Without a main camera nothing of the world is drawn and the sky stays
// behind the GUI.
void SceneRenderer::drawWorld(Engine& engine, float aspect) {
  const Camera* camera = engine.mainCamera();
  if (!camera) return;
  const RenderSettings& settings = engine.renderSettings();
  const Transform& eye = camera->transform();
  const Vec3 eyePosition = eye.position();
  const Vec3 eyeForward = eye.forward();
  // The game looks along +z with x to the right; OpenGL looks along -z.
  const Mat4 cameraWorld = glm::translate(Mat4(1), eyePosition) * glm::mat4_cast(eye.rotation());
  // For an unrotated camera at the origin, a point at (0, 0, 5) ahead becomes (0, 0, -5), which
  // OpenGL sees as in front. The mirroring also reverses the winding of triangles, one more reason
  // why face culling has to stay off below.
  const Mat4 view = glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(cameraWorld);
  const float fovy = camera->fieldOfView * math::kDegToRad;
  const Mat4 projection = glm::perspective(fovy, aspect, camera->nearClip, camera->farClip);
  const Mat4 viewProjection = projection * view;
  // With fog ending at 200, shapes count as hidden from 300 on; without fog the camera's far plane
  // is the limit.
  const float cullDistance = settings.fog ? settings.fogEnd + kFogCullMargin : camera->farClip;

  Vec3 toLight = glm::normalize(kDefaultToLight);
  Color lightColor{1, 1, 1, 1};
  float intensity = 0.85f;
  // The first active, enabled directional light becomes the sun and ends the search. Spot and
  // point lights have no effect on the shading; with no directional light the defaults above stay.
  for (const auto& o : engine.objects()) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) continue;
    const Light* light = o->getComponent<Light>();
    if (!light || !light->enabled() || light->type != Light::Type::Directional) continue;
    // The light shines along its forward axis, while the shader wants the direction back towards
    // it.
    toLight = -glm::normalize(o->transform().forward());
    lightColor = light->color;
    intensity = light->intensity;
    break;
  }

  draws_.clear();
  // Drops a shape when its bounding sphere lies wholly beyond the cull distance or wholly behind
  // the eye. With radius 2, a centre 1.5 behind the eye is kept and one 3 behind is dropped.
  // Shapes off to the side are kept and left to OpenGL's clipping.
  auto add = [&](const Mat4& model, const Color& color, const GpuMesh& mesh, Vec3 centre, float radius) {
    const Vec3 d = centre - eyePosition;
    const float distance = glm::length(d);
    if (distance - radius > cullDistance || glm::dot(d, eyeForward) < -radius) return;
    draws_.push_back({model, color, &mesh, distance});
  };
  for (const auto& o : engine.objects()) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) continue;
    const Renderer* renderer = o->getComponent<Renderer>();
    if (!renderer || !renderer->enabled() || renderer->alpha() <= 0) continue;
    const Color color = renderer->color();
    const Transform& t = o->transform();
    const Mat4& world = t.localToWorld();
    bool drawn = false;
    for (const auto& c : o->components()) {
      const auto* collider = dynamic_cast<const Collider*>(c.get());
      if (!collider || collider->destroyed()) continue;
      drawn = true;
      const Bounds b = collider->bounds();
      // The length of the extents reaches a corner of the bounds, so a sphere of this radius
      // encloses the shape.
      const float radius = glm::length(b.extents);
      if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        // The cube has sides of 1, so scaling by the box's size gives its dimensions directly. The
        // matrices act from right to left: size, then centre, then the object's own transform.
        add(world * glm::translate(Mat4(1), box->center()) * glm::scale(Mat4(1), box->size()), color, gl_->cube,
            b.center, radius);
      } else if (const auto* ball = dynamic_cast<const SphereCollider*>(collider)) {
        // A sphere collider stays round under uneven scaling and takes the largest axis: radius
        // 0.5 with scale (1, -3, 2) gives 1.5. That is why its matrix is put together from parts,
        // since the object's world matrix would squash it.
        const Vec3 s = glm::abs(t.lossyScale());
        const float r = ball->radius() * std::max({s.x, s.y, s.z});
        const Mat4 m = glm::translate(Mat4(1), t.transformPoint(ball->center())) * glm::mat4_cast(t.rotation()) *
                       glm::scale(Mat4(1), Vec3{r});
        add(m, color, gl_->sphere, b.center, radius);
      } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
        const Vec3 s = glm::abs(t.lossyScale());
        const int axis = capsule->direction();
        // The radius grows with the larger scale of the two axes across the capsule, while its
        // height follows the scale along it.
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = capsule->radius() * across;
        // Half the straight part's length, because the height includes both round ends: height 2,
        // scale 3 along the axis and r = 0.5 give 2 * 3 * 0.5 - 0.5 = 2.5. A capsule shorter than
        // its two ends gives 0, and both spheres then share one centre.
        const float half = std::max(capsule->height() * s[axis] * 0.5f - r, 0.0f);
        // The unit cylinder stands along y; turn it onto the capsule's own axis.
        Mat4 onAxis(1);
        if (axis == 0) onAxis = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3{0, 0, 1});
        if (axis == 2) onAxis = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3{1, 0, 0});
        const Mat4 frame =
            glm::translate(Mat4(1), t.transformPoint(capsule->center())) * glm::mat4_cast(t.rotation()) * onAxis;
        add(frame * glm::scale(Mat4(1), Vec3{r, half, r}), color, gl_->cylinder, b.center, radius);
        // A sphere at each end of the cylinder forms the round caps.
        for (float end : {-half, half})
          add(frame * glm::translate(Mat4(1), Vec3{0, end, 0}) * glm::scale(Mat4(1), Vec3{r}), color, gl_->sphere,
              b.center, radius);
      } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
        add(world, color, meshFor(*mesh), b.center, radius);
      }
    }
    // An object with a renderer but no collider is shown as a cube of its own scale. The radius is
    // half the cube's diagonal: scale (2, 2, 1) has length 3, so 1.5.
    if (!drawn) {
      const Vec3 s = t.lossyScale();
      add(world, color, gl_->cube, t.position(), glm::length(s) * 0.5f);
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  const GlProgram& p = gl_->world;
  p.use();
  glUniformMatrix4fv(p.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(p.uniform("toLight"), 1, glm::value_ptr(toLight));
  glUniform3f(p.uniform("lightColor"), lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
  glUniform3f(p.uniform("ambient"), settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  glUniform3fv(p.uniform("cameraPosition"), 1, glm::value_ptr(eyePosition));
  const Color sky = skyColor(engine);
  glUniform3f(p.uniform("skyColor"), sky.r, sky.g, sky.b);
  // Keeping the range at least 1 wide prevents a division by zero in the shader. With fog from 50
  // to 150, a point at distance 100 gets (150 - 100) / 100 = 0.5, half its own colour and half
  // sky.
  glUniform2f(p.uniform("fogRange"), settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1));
  glUniform1i(p.uniform("fogOn"), settings.fog ? 1 : 0);
  glUniform1i(p.uniform("unlit"), 0);
  const GLint modelAt = p.uniform("model"), colorAt = p.uniform("color");
  auto drawOne = [&](const Draw& d) {
    glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniform4f(colorAt, d.color.r, d.color.g, d.color.b, d.color.a);
    d.mesh->draw();
  };
  // Opaque shapes first; see-through ones (water, fading pieces) after, far to near.
  for (const Draw& d : draws_)
    if (d.color.a >= 0.999f) drawOne(d);
  std::vector<const Draw*> clear;
  for (const Draw& d : draws_)
    if (d.color.a < 0.999f) clear.push_back(&d);
  // Blending mixes with what is already there, so the farthest goes first; the order goes by shape
  // centres.
  std::sort(clear.begin(), clear.end(), [](const Draw* a, const Draw* b) { return a->distance > b->distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through shapes are still hidden by opaque ones in front, but write no depth themselves, so
  // they do not blot out one another or the particles.
  glDepthMask(GL_FALSE);
  for (const Draw* d : clear) drawOne(*d);
  // glClear obeys this mask too: left off, the next frame's depth clear would do nothing.
  glDepthMask(GL_TRUE);

  // How many pixels one world unit covers at distance 1: a viewport 600 high with a 90 degree
  // field of view gives 600 / (2 * 1) = 300. The point shader divides by depth from there.
  const float pixelsPerUnitAtOne = static_cast<float>(viewportH_) / (2 * std::tan(fovy / 2));
  drawParticles(engine, viewProjection, pixelsPerUnitAtOne);
  drawHighlight(viewProjection);
  glDisable(GL_DEPTH_TEST);
}

// Draws each playing system as a cloud of points. It relies on the blending and depth test that
// drawWorld leaves switched on.
void SceneRenderer::drawParticles(Engine& engine, const Mat4& viewProjection, float pixelsPerUnitAtOne) {
  const GlProgram& p = gl_->points;
  p.use();
  glUniformMatrix4fv(p.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Without this OpenGL ignores the size the vertex shader writes.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glBindVertexArray(gl_->pointVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->pointVbo);
  const auto now = static_cast<float>(engine.time().time());
  for (const auto& o : engine.objects()) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) continue;
    const ParticleSystem* ps = o->getComponent<ParticleSystem>();
    if (!ps || !ps->enabled() || !ps->isPlaying() || ps->maxParticles <= 0) continue;
    // Each particle is worked out from the clock alone (where it started, how far into
    // its life it is), so a paused game holds its snow still and a screenshot taken
    // without a window shows what the window would.
    const Vec3 origin = ps->position();
    // The floor keeps the divisions by life below finite when the lifetime is zero.
    const float life = std::max(ps->lifetime, 0.01f);
    // A zero vector cannot be normalized, so such a system moves straight up.
    const Vec3 dir = glm::length(ps->direction) > 0 ? glm::normalize(ps->direction) : Vec3{0, 1, 0};
    scratch_.clear();
    // Gives each object its own pattern. Consecutive ids start 7919 apart, so two neighbours with
    // fewer particles than that share no seed; unsigned arithmetic lets large values wrap
    // harmlessly.
    const auto seed = static_cast<std::uint32_t>(o->instanceId()) * 7919u;
    for (int i = 0; i < ps->maxParticles; ++i) {
      const std::uint32_t h = hash(seed + static_cast<std::uint32_t>(i));
      const Vec3 offset{unit(hash(h)) - 0.5f, unit(hash(h + 1)) - 0.5f, unit(hash(h + 2)) - 0.5f};
      // Each particle has its own phase within the life cycle: with life 4, now 10 and phase 0.75,
      // the sum 3.25 leaves 0.25, an age of 1 second. At the end of its life it starts over.
      const float age = std::fmod(now / life + unit(hash(h + 3)), 1.0f) * life;
      // Measuring from half the life centres the path on the emitter: at age 1 of 4 and speed 2
      // the particle is still 2 units short of its middle point.
      const Vec3 at = origin + offset * ps->shapeSize + dir * ps->startSpeed * (age - life / 2);
      scratch_.insert(scratch_.end(), {at.x, at.y, at.z});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glUniform1f(p.uniform("pointSize"), ps->startSize * pixelsPerUnitAtOne);
    const Color c = ps->startColor;
    glUniform4f(p.uniform("color"), c.r, c.g, c.b, c.a);
    glDrawArrays(GL_POINTS, 0, ps->maxParticles);
  }
  glDisable(GL_PROGRAM_POINT_SIZE);
}

// Outlines the colliders of the highlighted object in wireframe, over everything drawn so far.
// Nothing happens when the reference is empty, and an object without colliders shows no outline.
void SceneRenderer::drawHighlight(const Mat4& viewProjection) {
  SceneObject* o = highlight_.get();
  if (!o) return;
  const GlProgram& p = gl_->world;
  p.use();
  glUniformMatrix4fv(p.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(p.uniform("unlit"), 1);
  glUniform4f(p.uniform("color"), kHighlightColor.r, kHighlightColor.g, kHighlightColor.b, kHighlightColor.a);
  // With the depth test off, the lines show through whatever stands in front.
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const Transform& t = o->transform();
  for (const auto& c : o->components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || collider->destroyed()) continue;
    Mat4 m(1);
    const GpuMesh* mesh = &gl_->cube;
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      m = t.localToWorld() * glm::translate(Mat4(1), box->center()) * glm::scale(Mat4(1), box->size());
    } else if (const auto* mc = dynamic_cast<const MeshCollider*>(collider)) {
      m = t.localToWorld();
      mesh = &meshFor(*mc);
    } else {
      // Spheres and capsules show as the sphere around their bounds.
      const Bounds b = collider->bounds();
      // The sphere mesh has radius 1, so the largest extent serves directly as its scale.
      m = glm::translate(Mat4(1), b.center) *
          glm::scale(Mat4(1), Vec3{std::max({b.extents.x, b.extents.y, b.extents.z})});
      mesh = &gl_->sphere;
    }
    glUniformMatrix4fv(p.uniform("model"), 1, GL_FALSE, glm::value_ptr(m));
    mesh->draw();
  }
  // The polygon mode belongs to the whole context, and the GUI drawn next would otherwise come out
  // as bare outlines.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glUniform1i(p.uniform("unlit"), 0);
  glEnable(GL_DEPTH_TEST);
}

// Keeps one OpenGL texture for each Texture address and uploads again only when the pixel buffer's
// address, the width or the height differs. The cache owns the returned name, so callers must not
// delete it.
unsigned SceneRenderer::imageTexture(const Texture& texture) {
  Gl::ImageEntry& entry = gl_->images[&texture];
  if (entry.id && entry.data == texture.rgba.data() && entry.width == texture.width && entry.height == texture.height)
    return entry.id;
  if (entry.id) glDeleteTextures(1, &entry.id);
  entry = {texture.rgba.data(), texture.width, texture.height,
           makeTexture(GL_RGBA8, texture.width, texture.height, GL_RGBA, texture.rgba.data())};
  return entry.id;
}

// Paints the items in list order, so later ones cover earlier ones. Neighbouring items with the
// same texture and mode are collected into one draw call. Positions are in the game's screen
// pixels, and the viewport stretches them to the real size.
void SceneRenderer::drawGui(Engine& engine) {
  layout_.build(engine, items_);
  const GlProgram& p = gl_->gui;
  p.use();
  const Screen& screen = engine.screen();
  const auto screenW = static_cast<float>(screen.width()), screenH = static_cast<float>(screen.height());
  glUniform2f(p.uniform("screenSize"), screenW, screenH);
  glUniform1i(p.uniform("image"), 0);
  const GLint modeAt = p.uniform("mode");
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(gl_->guiVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->guiVbo);

  std::vector<GuiVertex> batch;
  GLuint boundTexture = 0;
  // No real mode has this value, so the first call to use sets both texture and mode.
  int boundMode = -1;
  auto flush = [&] {
    if (batch.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(GuiVertex)), batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    batch.clear();
  };
  auto use = [&](GLuint texture, int mode) {
    if (texture == boundTexture && mode == boundMode) return;
    flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(modeAt, mode);
    boundTexture = texture;
    boundMode = mode;
  };
  // Texture coordinates run from the image's top row, screen y from the bottom.
  auto quad = [&](float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Color c) {
    // The corners are a bottom left, b bottom right, d top right and e top left, making the
    // triangles a, b, d and a, d, e. The lower corners take t1, the image's bottom row, so the
    // picture stands upright.
    const GuiVertex a{x0, y0, s0, t1, c.r, c.g, c.b, c.a}, b{x1, y0, s1, t1, c.r, c.g, c.b, c.a};
    const GuiVertex d{x1, y1, s1, t0, c.r, c.g, c.b, c.a}, e{x0, y1, s0, t0, c.r, c.g, c.b, c.a};
    batch.insert(batch.end(), {a, b, d, a, d, e});
  };
  auto fill = [&](const Rect& r, Color c) {
    use(gl_->white, 0);
    quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, c);
  };
  std::vector<Font::Quad> glyphs;
  auto text = [&](const std::string& s, float x, float top, float size, bool bold, Color c) {
    const Font* font = layout_.fontFor(bold);
    if (!font || s.empty()) return;
    // The glyphs' texture coordinates are valid only in the atlas of the font that laid them out,
    // so this choice has to agree with the font picked above.
    use(bold && bold_ ? gl_->boldAtlas : gl_->regularAtlas, 1);
    font->layout(s, size, glyphs);
    // A soft shadow keeps light texts readable over a light sky.
    const float drop = std::max(1.0f, size / 24);
    const Color shadow{0, 0, 0, c.a * 0.55f};
    // The shadows of the whole string go first, so none of them falls on a neighbouring letter.
    for (int pass = 0; pass < 2; ++pass) {
      const Color colour = pass == 0 ? shadow : c;
      const float dx = pass == 0 ? drop : 0;
      // Glyph offsets count downwards from the top of the text, hence the subtraction: with top
      // 700, a glyph from 4 to 20 covers y from 680 to 696.
      for (const Font::Quad& q : glyphs)
        quad(x + q.x0 + dx, top - q.y1 - dx, x + q.x1 + dx, top - q.y0 - dx, q.s0, q.t0, q.s1, q.t1, colour);
    }
  };

  for (const GuiDrawItem& item : items_) {
    switch (item.kind) {
      case GuiDrawItem::Kind::Fill:
        fill(item.rect, item.color);
        break;
      case GuiDrawItem::Kind::Text:
        text(item.text, item.rect.x, item.rect.yMax(), item.textSize, item.bold, item.color);
        break;
      case GuiDrawItem::Kind::Image: {
        const Texture* tex = item.texture;
        const Rect& r = item.rect;
        // The buffer must hold exactly four bytes for each pixel, because the upload reads that
        // much; an image that does not is drawn as a placeholder.
        if (tex && !tex->rgba.empty() && tex->rgba.size() == static_cast<size_t>(tex->width) * tex->height * 4) {
          use(imageTexture(*tex), 0);
          quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, item.color);
          break;
        }
        // No pixels: a panel in the placeholder's colour with a darker frame and the
        // texture's name, so a board still shows what it is.
        const Color base = GuiLayout::placeholderColor(item.text);
        const Color tint = item.color;
        const Color body{base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a * 0.92f};
        const Color frame{body.r * 0.55f, body.g * 0.55f, body.b * 0.55f, tint.a};
        // The frame is 4% of the shorter side and at least 2 pixels: 4 for a panel of 300 by 100.
        const float edge = std::max(2.0f, std::min(r.width, r.height) * 0.04f);
        // The frame is a full rectangle with the body laid over its inside, which leaves just the
        // border visible.
        fill(r, frame);
        fill({r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, body);
        if (const Font* font = layout_.fontFor(true)) {
          // A button carries its name in the middle; a board, which holds texts and buttons
          // of its own, in its top left corner, small.
          const bool board = r.width > screenW * kBoardShare || r.height > screenH * kBoardShare;
          // On a screen of 800 by 600, a button of 200 by 50 gets min(15, 30) = 15.
          float size = board ? screenH * kBoardNameShare : std::min(r.height * 0.3f, screenH * kButtonNameShare);
          const float room = board ? r.width / 2 : r.width * 0.86f;
          const float width = font->measure(item.text, size).x;
          // Shrinks a long name in proportion: 258 pixels wide with room for 172, size 15 becomes
          // 10.
          if (width > room) size *= room / width;
          // Measured again because the size may have changed. Centring sets the top edge: a text
          // 10 high in a button 50 high starts 30 above the button's bottom and ends at 20.
          const Vec2 extent = font->measure(item.text, size);
          const Color ink{1, 1, 1, tint.a * (board ? 0.7f : 1)};
          if (board)
            text(item.text, r.x + 2 * edge, r.yMax() - 2 * edge, size, true, ink);
          else
            text(item.text, r.x + (r.width - extent.x) / 2, r.y + (r.height + extent.y) / 2, size, true, ink);
        }
        break;
      }
    }
  }
  // The last batch has no change of texture after it to send it, so it is sent here.
  flush();
  glDisable(GL_BLEND);
}

}  // namespace velmora
