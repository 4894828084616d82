/*
 * Enters the loading scene through Loading's own function and checks that its components are wired
 * to the right objects in it.
 */
#include "content/LoadingContent.h"

#include "core/SceneFlow.h"
#include "menus/Loading.h"
#include "menus/loadRotater.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TextMesh.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadingContent, TheLoadingSceneHoldsTheCaptionAndTheSpinnerWithItsTextAndBackground) {
  velmora::App app;
  registerLoadingContent(app);
  ASSERT_TRUE(app.engine().scenes().hasScene(SceneNames::LoadingScene));
  Loading::loadThroughLoadingScene(app.engine(), "");
  // The scene is loaded at the end of a frame, so its objects can be found only after this step.
  app.engine().step();

  auto* loading = app.engine().find("Loading")->getComponent<Loading>();
  ASSERT_NE(loading, nullptr);
  // Compares addresses: the field must hold the very component that sits on the LoadintText
  // object.
  EXPECT_EQ(loading->LoadintText.get(), app.engine().find("LoadintText")->getComponent<velmora::GuiTexture>());

  auto* rotater = app.engine().find("loadRotater")->getComponent<loadRotater>();
  ASSERT_NE(rotater, nullptr);
  ASSERT_TRUE(rotater->loadingTxt);
  EXPECT_TRUE(rotater->loadingTxt->transform().isChildOf(rotater->transform()));
  ASSERT_TRUE(rotater->bg);
  EXPECT_NE(rotater->bg->getComponent<velmora::Renderer>(), nullptr);
  EXPECT_NE(app.engine().mainCamera(), nullptr);
}

}  // namespace
