/*
 * Builds the loading scene and the caption that belongs to it. Registration only hands over the
 * builder, which then creates the camera, background, caption and spinner whenever the scene is
 * opened. Components that act on other objects are given pointers to them, so the targets are
 * created first.
 */
#include "content/LoadingContent.h"

#include "core/Tags.h"
#include "core/decoration/TextFader.h"
#include "menus/Loading.h"
#include "menus/loadRotater.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TextMesh.h"

namespace {

// The caption sits centred near the bottom of the 1280-wide page Loading sizes it on.
constexpr float kPageWidth = 1280;
// The x anchor is the caption's left edge, so half its share of the page is taken from the middle:
// a caption 320 wide would start at 0.5 - 320/1280/2 = 0.375.
constexpr velmora::Vec3 kCaptionAnchor{0.5f - Loading::kCaptionWidth / kPageWidth / 2, 0.12f, 1};
constexpr velmora::Vec3 kCameraPosition{0, 0, -10};
constexpr velmora::Vec3 kSpinnerPosition{0, 0.5f, 0};
constexpr velmora::Vec3 kTextOffset{0, -2.2f, 0};
// At z 5 the background lies behind the spinner at z 0, as seen from the camera at z -10.
constexpr velmora::Vec3 kBackgroundPosition{0, 0, 5};
constexpr velmora::Vec3 kBackgroundScale{40, 25, 1};
constexpr int kTextFontSize = 48;
// The dotted text breathes while the player waits.
constexpr float kTextFaintest = 0.45f;
constexpr float kTextBreath = 0.8f;

}  // namespace

// The caption and the component that drives it sit on separate objects, joined only by the pointer
// set below. The component is returned so that a caller can set it up further; the loading scene
// needs nothing more and ignores it.
Loading& buildLoadingCaption(velmora::Engine& engine) {
  velmora::SceneObject& caption = engine.createObject("LoadintText");
  caption.transform().setPosition(kCaptionAnchor);
  caption.transform().setLocalScale({0, 0, 1});
  auto& captionTexture = caption.addComponent<velmora::GuiTexture>();
  captionTexture.texture = engine.resources().texture("LoadintText", static_cast<int>(Loading::kCaptionWidth),
                                                      static_cast<int>(Loading::kCaptionHeight));
  auto& loading = engine.createObject("Loading").addComponent<Loading>();
  loading.LoadintText = &captionTexture;
  return loading;
}

namespace {

void buildLoadingScene(velmora::Engine& engine) {
  velmora::SceneObject& camera = engine.createObject("Main Camera");
  camera.setTag(Tags::MainCamera);
  camera.transform().setPosition(kCameraPosition);
  camera.addComponent<velmora::Camera>();

  velmora::SceneObject& background = engine.createObject("LoadingBg");
  background.transform().setPosition(kBackgroundPosition);
  background.transform().setLocalScale(kBackgroundScale);
  background.addComponent<velmora::Renderer>(*engine.resources().material("LoadingBg"));

  buildLoadingCaption(engine);

  velmora::SceneObject& spinner = engine.createObject("loadRotater");
  spinner.transform().setPosition(kSpinnerPosition);
  // As a child of the spinner, the text takes its offset from the spinner's position and follows
  // its movement.
  velmora::SceneObject& text = engine.createObject("LoadingText", &spinner.transform());
  text.transform().setLocalPosition(kTextOffset);
  auto& textMesh = text.addComponent<velmora::TextMesh>();
  textMesh.fontSize = kTextFontSize;
  auto& rotater = spinner.addComponent<loadRotater>();
  // The rotater sits on the spinner but is also given the text and the background.
  rotater.loadingTxt = &textMesh;
  rotater.bg = &background;
  auto& breath = text.addComponent<TextFader>();
  // The fade starts from full strength, so the text is readable at once.
  breath.from = 1;
  breath.to = kTextFaintest;
  breath.duration = kTextBreath;
}

}  // namespace

void registerLoadingContent(velmora::App& app) {
  app.engine().scenes().registerScene(std::string(Loading::kSceneName), buildLoadingScene);
}
