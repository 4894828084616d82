#include "platform/services/ServiceSandboxes.h"

#include "platform/engine/Engine.h"
#include "platform/net/WebClient.h"

namespace velmora {

namespace {
// What the collection endpoint answers to every hit it takes: a transparent 1x1 GIF.
constexpr unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                       0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

constexpr std::string_view kCheckPage = "<!doctype html><title>online</title>";

WebClient& webFor(Engine& engine, WebClient* given, std::unique_ptr<WebClient>& own) {
  if (given) return *given;
  own = std::make_unique<WebClient>(engine);
  return *own;
}
}  // namespace

ServiceSandboxes::ServiceSandboxes(Engine& engine, ServiceSettings settings, WebClient* web)
    : engine_(engine),
      settings_(std::move(settings)),
      web_(webFor(engine, web, ownWeb_)),
      queue_(engine.time()),
      ads_(engine.trace(), engine.log(), queue_, settings_),
      firebase_(engine.trace(), queue_),
      games_(engine.trace(), engine.log(), queue_, settings_),
      billing_(engine.trace(), engine.log(), queue_, settings_),
      push_(engine.trace(), engine.log(), queue_, settings_),
      social_(engine.trace(), queue_),
      mainActivity_(engine.trace(), settings_.installedPackages),
      android_(engine, queue_),
      device_(engine, settings_),
      analytics_(engine, web_, settings_.analytics),
      services_{ads_, firebase_, games_, billing_, push_, social_, android_, device_, analytics_} {
  android_.addClass(mainActivity_);
  android_.addClass(webView_);
  // What the player types into the main plug-in's promo-code dialog and e-mail prompt
  // comes back as these answers; it stays off the record.
  android_.withholdAnswerText("onPromoCode");
  android_.withholdAnswerText("OnEmail");
  if (web_.sandboxOnly()) {
    const std::string pixel(reinterpret_cast<const char*>(kPixelGif), sizeof kPixelGif);
    for (const std::string& endpoint : {settings_.analytics.plain, settings_.analytics.secure})
      if (!endpoint.empty()) web_.serve(endpoint, pixel);
    // The public page the game opens to tell whether the phone is really online.
    if (!settings_.connectivityCheckPage.empty()) web_.serve(settings_.connectivityCheckPage, std::string(kCheckPage));
  }
  engine_.addModule(this);
}

ServiceSandboxes::~ServiceSandboxes() {
  engine_.removeModule(this);
  // Pending deliveries hold callbacks into the sandboxes; drop them first.
  queue_.clear();
}

void ServiceSandboxes::poll() { queue_.runDue(); }

}  // namespace velmora
