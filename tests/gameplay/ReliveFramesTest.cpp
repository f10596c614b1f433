// The three faces of the relive offer drawn for real over a light board,
// saved as PNG frames under build/<tree>/frames for a look, with the pixels
// of the counter and the buttons checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/GameReliveDialog.h"
#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"

namespace {

TEST(ReliveFramesTest, EveryFaceOfTheOffer) {
    engine::testing::TestApp app(360, 640, 720, 1280);
    ASSERT_NE(app.offscreenView(), nullptr);
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img/home.plist");
    frames->addSpriteFramesWithFile("img/game.plist");
    MultiLanguageManager::getInstance()->loadLanguage(LANGUAGE_ENGLISH, false);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(236, 246, 252, 255)));
    app.runScene(scene);
    app.step(1);

    const std::filesystem::path out = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
    std::filesystem::create_directories(out);
    const struct {
        GAME_RELIVE_TYPE type;
        const char* file;
    } faces[] = {{RELIVE_BOTH, "relive_both.png"},
                 {RELIVE_VIDEO, "relive_video.png"},
                 {RELIVE_DIAMOND, "relive_diamond.png"}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        GameReliveDialog* dialog = GameReliveDialog::create(face.type);
        scene->addChild(dialog, 101);
        app.step(60);  // one second: the counter shows 4
        ASSERT_TRUE(app.drawFrame());
        EXPECT_TRUE(app.saveFrame((out / face.file).string()));
        engine::Node* panel = dialog->getBgSprite();
        auto* counter = dynamic_cast<engine::LabelAtlas*>(panel->getChildByName("counter"));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getString(), "4");

        // The counter's sky-blue digits sit in the ring's middle.
        const engine::Vec2 ring =
            engine::testing::TestApp::worldCenter(panel->getChildByName("countdown_ring"));
        int sky = 0;
        for (float dy = -30; dy <= 30; dy += 2) {
            for (float dx = -20; dx <= 20; dx += 2) {
                SDL_Color c = app.offscreenView()->readDesignPixel(ring + engine::Vec2(dx, dy));
                if (c.b > 200 && c.r < 120) {
                    ++sky;
                }
            }
        }
        EXPECT_GT(sky, 20) << "no counter digits";
        // Every button is drawn where it is placed (its picture is not white).
        for (engine::Node* button :
             {panel->getChildByName("video"), panel->getChildByName("diamond"),
              static_cast<engine::Node*>(dialog->getConfirmBtn())}) {
            if (button == nullptr) {
                continue;
            }
            const engine::Vec2 at = engine::testing::TestApp::worldCenter(button);
            SDL_Color c = app.offscreenView()->readDesignPixel(at + engine::Vec2(0, 30));
            EXPECT_FALSE(c.r > 245 && c.g > 245 && c.b > 245) << "button missing at " << at.x;
        }
        dialog->removeFromParent();
        app.step(1);
    }
    frames->removeSpriteFramesFromFile("img/home.plist");
    frames->removeSpriteFramesFromFile("img/game.plist");
    CSingleton<CStrinCfg>::releaseInstance();
    CStrinCfg::setStringFile("");
}

}  // namespace
