#include "platform/services/ServiceSandboxes.h"

#include "platform/engine/Engine.h"

namespace velmora {

ServiceSandboxes::ServiceSandboxes(Engine& engine, ServiceSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      queue_(engine.time()),
      ads_(engine.trace(), engine.log(), queue_, settings_),
      firebase_(engine.trace(), queue_),
      games_(engine.trace(), engine.log(), queue_, settings_),
      billing_(engine.trace(), engine.log(), queue_, settings_),
      push_(engine.trace(), engine.log(), queue_, settings_),
      social_(engine.trace()),
      mainActivity_(engine.trace(), settings_.installedPackages),
      android_(engine, queue_),
      device_(engine, settings_),
      services_{ads_, firebase_, games_, billing_, push_, social_, android_, device_} {
  android_.addClass(mainActivity_);
  android_.addClass(webView_);
  engine_.addModule(this);
}

ServiceSandboxes::~ServiceSandboxes() {
  engine_.removeModule(this);
  // Pending deliveries hold callbacks into the sandboxes; drop them first.
  queue_.clear();
}

void ServiceSandboxes::poll() { queue_.runDue(); }

}  // namespace velmora
