#include "content/GameContent.h"

#include "content/DemoContent.h"
#include "content/GameMethodTables.h"
#include "content/LaunchContent.h"
#include "content/LoadingContent.h"
#include "content/Looks.h"
#include "content/MenuContent.h"
#include "content/OlderScreensContent.h"
#include "content/RunContent.h"
#include "content/SteeringContent.h"
#include "platform/app/App.h"

void registerGameContent(velmora::App& app) {
  // Every table of methods callable by name is built now, not in the frame that first
  // calls one of its methods.
  gameMethodTables();
  registerLooks(app.engine().resources());
  registerLaunchContent(app);
  registerLoadingContent(app);
  registerMenuContent(app);
  registerOlderScreens(app);
  registerRunContent(app);
  registerSteeringContent(app);
  registerDemoContent(app);
}
