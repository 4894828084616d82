// The menu's service buttons. Like the shop rail at the left edge, the services column at
// the right edge stays on screen over every board, clear of each board's buttons and of
// the selection board's world buttons, on screens from 16:9 to 20:9.
#include "content/MenuServicesContent.h"

#include "content/GuiButton.h"
#include "menus/HorseSelectionTween.h"
#include "monetisation/AdManger_Int.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"

#include <array>
#include <string>
#include <string_view>

using velmora::Vec2;
using velmora::Vec3;

namespace {

constexpr std::string_view kFacade = "AdManger_Int";
constexpr std::string_view kSocial = "FBMainMenu";

// Store button numbers: the facade's list is the purchase table.
constexpr int kNoAdsButton = 0;
constexpr int kUnlockAllBullsButton = 4;

// The services column, from the bottom up: two below the selection board's forward arrow
// and two between it and the coin video's button (which a wider screen moves inwards).
constexpr float kColumnX = 0.935f;
constexpr Vec2 kServiceSize{110, 110};
constexpr Vec3 kLeaderboardAt{kColumnX, 0.01f, 3};
constexpr Vec3 kAchievementsAt{kColumnX, 0.14f, 3};
constexpr Vec3 kShareAt{kColumnX, 0.45f, 3};
constexpr Vec3 kRateAt{kColumnX, 0.58f, 3};

// A price sits on its button's lower left corner, over it.
constexpr Vec3 kPriceOnButton{0, 0, 1};
constexpr int kPriceFontSize = 22;

GuiButton& wire(velmora::SceneObject& button, std::string_view target, std::string onClick,
                velmora::MethodArg argument = {}) {
  auto& wiring = button.addComponent<GuiButton>();
  wiring.targetName = std::string(target);
  wiring.onClick = std::move(onClick);
  wiring.argument = std::move(argument);
  return wiring;
}

// A button of the column, sized from the screen width as the rail's are.
velmora::SceneObject& serviceButton(velmora::Engine& engine, std::string name, Vec3 at, std::string_view target,
                                    std::string onClick, velmora::MethodArg argument = {}) {
  velmora::SceneObject& object = engine.createObject(name);
  object.transform().setPosition(at);
  object.transform().setLocalScale({0, 0, 1});  // no scale offset until pressed
  auto& texture = object.addComponent<velmora::GuiTexture>();
  texture.texture =
      engine.resources().texture(name, static_cast<int>(kServiceSize.x), static_cast<int>(kServiceSize.y));
  texture.setPixelInset({0, 0, kServiceSize.x, kServiceSize.y});
  wire(object, target, std::move(onClick), std::move(argument)).sizeToWidth = true;
  return object;
}

velmora::GuiText& priceOn(velmora::Engine& engine, velmora::GuiTexture& button) {
  velmora::SceneObject& label = engine.createObject(button.name() + "Price", &button.transform());
  label.transform().setLocalPosition(kPriceOnButton);
  auto& text = label.addComponent<velmora::GuiText>();
  text.fontSize = kPriceFontSize;
  return text;
}

}  // namespace

void buildMenuServices(velmora::Engine& engine, HorseSelectionTween& screen) {
  const velmora::Settings& s = velmora::App::of(engine).settings();
  velmora::SceneObject& holder = engine.createObject(std::string(kFacade));
  auto& facade = holder.addComponent<AdManger_Int>();
  facade.PackageNameForRate = s.get("remoteconfig.packageId");
  facade.StoreItemString.assign(InAppPurchaseManager::allSkus.begin(), InAppPurchaseManager::allSkus.end());
  // A leaderboard or achievements asked for while signed out open once the player is.
  holder.addComponent<SceneStartMessage>().method = "GP_AutoSignIn";

  // Ad removal and unlock-all: the rail's button and the two shown before the first board.
  wire(screen.BuyNoAds->sceneObject(), kFacade, "StoreBtnEvent", kNoAdsButton);
  wire(*screen.NoAds, kFacade, "StoreBtnEvent", kNoAdsButton);
  wire(*screen.UnloclAllBulls, kFacade, "StoreBtnEvent", kUnlockAllBullsButton);

  // In the order of the purchase table; the last product is not sold here.
  for (std::string_view name : {"BuyNoAds", "BuyCoinsPack1", "BuyCoinsPack2", "BuyCoinsPack3", "BuyHorses"}) {
    velmora::SceneObject* button = engine.findIncludingInactive(name);
    if (auto* texture = button ? button->getComponent<velmora::GuiTexture>() : nullptr)
      facade.priceLabels.push_back(&priceOn(engine, *texture));
  }

  serviceButton(engine, "RateButton", kRateAt, kFacade, "Rate_INT");
  serviceButton(engine, "ShareButton", kShareAt, kSocial, "ShareGameLink", std::string("whatsapp"));
  serviceButton(engine, "AchievementsButton", kAchievementsAt, kFacade, "Show_Ach");
  serviceButton(engine, "LeaderboardButton", kLeaderboardAt, kFacade, "Show_Lb");
}
