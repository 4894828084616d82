/*
 * Fills the exit pop-up with a picture from the network and opens the promoted game's link on a
 * tap. start() leads to init(), which copies the link and image address out of the document into
 * statics and starts the loadImage() routine; that routine crops the picture and hands it to the
 * object's UiImage. A tap leads to AfterClick(), which does nothing unless init() has stored a
 * link before it.
 */
#include "remoteconfig/ExitPageImage.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/UiImage.h"
#include "platform/net/WebClient.h"
#include "platform/services/Services.h"
#include "remoteconfig/gameConfigs.h"

#include <algorithm>
#include <memory>

velmora::Ref<ExitPageImage> ExitPageImage::obj;
std::string ExitPageImage::linkToTryMe;
std::string ExitPageImage::linkToTryMeImageLink;

VELMORA_STATIC_RESET(ExitPageImage) {
  ExitPageImage::obj = nullptr;
  ExitPageImage::linkToTryMe.clear();
  ExitPageImage::linkToTryMeImageLink.clear();
}

// The names are the strings that start() and onTap() pass to invoke(), so a renamed entry must be
// changed there too.
const velmora::MethodTable& ExitPageImage::callableMethods() {
  static const velmora::MethodTable t{"ExitPageImage",
                                      {
                                          velmora::method("init", &ExitPageImage::init),
                                          velmora::method("AfterClick", &ExitPageImage::AfterClick),
                                      }};
  return t;
}

namespace {
constexpr std::string_view kElement = "exitpopupimg";
constexpr std::string_view kScroller = "H_Scroller";

// The region of `image` from its bottom left that the pop-up shows (the whole of a smaller
// image). Texture rows run from the top.
std::shared_ptr<const velmora::Texture> shownPart(const velmora::Texture& image, int width, int height) {
  auto part = std::make_shared<velmora::Texture>();
  part->name = image.name;
  // Each side is limited on its own: with 300 x 160 asked for, a 512 x 256 image gives 300 x 160
  // and a 200 x 100 one stays 200 x 100.
  part->width = std::min(width, image.width);
  part->height = std::min(height, image.height);
  // Without pixel data the part still carries its name and size.
  if (image.rgba.empty()) return part;
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  // Starting at height minus part height keeps the bottom rows: for 512 x 256 these are rows 96 to
  // 255, with the first 1200 of each row's 2048 bytes copied.
  for (int y = image.height - part->height; y < image.height; ++y) {
    const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes);
    part->rgba.insert(part->rgba.end(), row, row + static_cast<std::ptrdiff_t>(part->width) * 4);
  }
  return part;
}
}  // namespace

void ExitPageImage::awake() { obj = this; }

void ExitPageImage::start() { invoke("init", 0); }

void ExitPageImage::init() {
  const gameConfigs* configs = gameConfigs::mee.get();
  if (!configs || !configs->xmlDoc()) return;
  const auto link = configs->documentValue(kElement, "linkto");
  const auto image = configs->documentValue(kElement, "img");
  // Both values are required before either static is touched, so a half-filled element leaves the
  // earlier link and image address in place.
  if (!link || !image) {
    engine().log().warn("exit pop-up: the document has no {} with its link and image", kElement);
    return;
  }
  linkToTryMe = *link;
  linkToTryMeImageLink = *image;
  startRoutine(loadImage(linkToTryMeImageLink));
  engine().log().info("exit pop-up: loading its image");
}

velmora::Routine ExitPageImage::loadImage(std::string address) {
  // From the document: a plain request, which never reads a local file.
  const velmora::WebResponse reply = co_await app().web().getImage(std::move(address));
  if (!reply.ok || !reply.texture) {
    engine().log().warn("exit pop-up: its image could not be loaded: {}", reply.error);
    // A failed load hides the whole object, unlike a missing document or element, which leaves it
    // showing.
    sceneObject().setActive(false);
    co_return;
  }
  const velmora::Texture& loaded = *reply.texture;
  if (loaded.width < kShownWidth || loaded.height < kShownHeight)
    engine().log().warn("exit pop-up: its image is {} x {}, smaller than the {} x {} it shows; shown whole",
                        loaded.width, loaded.height, kShownWidth, kShownHeight);
  if (auto* shown = sceneObject().getComponent<velmora::UiImage>())
    shown->sprite = shownPart(loaded, kShownWidth, kShownHeight);
}

void ExitPageImage::onTap() { invoke("AfterClick", 0); }

void ExitPageImage::AfterClick() {
  const gameConfigs* configs = gameConfigs::mee.get();
  if (!configs || !configs->xmlDoc()) return;
  const auto link = configs->documentValue(kElement, "linkto");
  // The length test is on the link stored earlier, not the one just read, so a tap before init()
  // has stored at least three characters opens nothing.
  if (!link || linkToTryMe.size() <= 2) return;
  linkToTryMe = *link;
  engine().log().info("exit pop-up: opening the promoted game");
  // The scroller is optional: without it the analytics message is skipped and the link still
  // opens.
  if (velmora::SceneObject* scroller = engine().find(kScroller))
    scroller->sendMessage("pluginAnalytics", std::string("exitpromo"));
  app().services().device.openUrl(linkToTryMe);
}
