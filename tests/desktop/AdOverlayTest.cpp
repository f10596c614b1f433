// The host's overlay: banner strip and ad panel drawn over the running
// scene, touches held back while a panel is up.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "hosts/desktop/AdOverlay.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"

namespace {

TEST(AdOverlay, PanelCoversTheSceneAndSwallowsTouchesUntilTheVideoEnds) {
    // The view is half the design size set below. readPixel takes view pixels and tap takes design
    // units, so (180, 320) and (360, 640) both mean the centre.
    engine::GLViewOffscreen* view = engine::GLViewOffscreen::create(360, 640);
    ASSERT_NE(view, nullptr);
    engine::testing::TestApp::Options options;
    options.view = view;
    options.renderer = view->getRenderer();
    engine::testing::TestApp app(options);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);

    DesktopToolkit toolkit;
    DesktopToolkit::Setup setup;
    setup.resources = app.dataFolder();
    setup.dataDir = app.dataFolder();
    setup.openBrowser = false;
    setup.logCalls = false;
    // Loading takes 0.1 s and the video 1 s. The 10 frames before showing it last about 0.17 s,
    // and the 70 frames later about 1.17 s, so both waits outlast what they wait for.
    setup.ads = {true, AdOutcome::Watch, 1.0f, 1.0f, 0.1f, 0.5f};
    toolkit.start(setup);

    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 720, 1280));
    int sceneTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The count is at least 1 after the increment, so the listener claims each touch that reaches
    // it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++sceneTouches > 0; };
    app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    app.runScene(scene);
    AdOverlay* overlay = AdOverlay::create(&toolkit);
    // The test's own reference keeps the overlay alive after removeFromParent(), until release()
    // at the end.
    overlay->retain();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The order matters: the toolkit moves on first, sync() brings the overlay up to date,
            // and the step then draws that state in the same frame.
            toolkit.update(1.0f / 60);
            overlay->sync();
            app.step(1);
        }
    };
    frames(2);
    // The test never adds the overlay to the scene; running the frames has attached it.
    EXPECT_EQ(overlay->getParent(), scene);
    EXPECT_GT(view->readPixel(180, 320).r, 240);  // plain white scene

    CPlatformDelegate::getInstance()->setBannerIsAtTop(false);
    CPlatformDelegate::getInstance()->setBannerVisible(true);
    CPlatformDelegate::getInstance()->startLoadBannerAd();
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    int viewed = 0;
    ads->viewedCallback = [&] { ++viewed; };
    ads->startLoadAds();
    frames(10);
    ASSERT_TRUE(ads->isRewardedAdLoaded());
    ads->showReardedAd();
    frames(2);
    EXPECT_LT(view->readPixel(180, 200).r, 80);  // the dark panel covers the scene
    app.tap(engine::Vec2(360, 640));
    EXPECT_EQ(sceneTouches, 0);

    frames(70);  // the video ends: reward paid, panel gone, touches reach the game
    EXPECT_EQ(viewed, 1);
    EXPECT_GT(view->readPixel(180, 320).r, 240);
    EXPECT_LT(view->readPixel(180, 630).b, 250);  // the banner strip at the bottom
    app.tap(engine::Vec2(360, 640));
    EXPECT_EQ(sceneTouches, 1);

    // The delegate is a singleton and would outlive the local counter that the callback refers to.
    ads->cleanRewardedCallbacks();
    overlay->removeFromParent();
    overlay->release();
    toolkit.stop();
}

}  // namespace
