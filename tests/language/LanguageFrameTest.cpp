// Every language drawn for real: one localised label per language folder
// (plus a Thai name) in one offscreen frame, saved for a look, and the
// picture sheets that follow the current language.
#include <gtest/gtest.h>

#include <filesystem>

#include "LanguageFixture.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "language/MultiLanguageName.h"

namespace {

constexpr float kWidth = 720, kHeight = 1280;
constexpr float kRowHeight = 68;  // points per language row

engine::testing::TestApp::Options frameOptions() {
    engine::testing::TestApp::Options options;
    options.frameSize = engine::Size(kWidth, kHeight);
    options.designSize = engine::Size(kWidth, kHeight);
    return options;
}

// Pixels of a row noticeably darker than the light background (glyph ink).
int inkInRow(engine::GLViewOffscreen* view, int row) {
    int ink = 0;
    int top = static_cast<int>(row * kRowHeight);  // pixel rows run top down
    for (int y = top; y < top + static_cast<int>(kRowHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); x += 2) {
            SDL_Color c = view->readPixel(x, y);
            if (c.r < 140 && c.g < 170) {
                ++ink;
            }
        }
    }
    return ink;
}

// Starts and ends each test with the language singletons as a fresh process has them.
class LanguageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { resetLanguageState(); }
    void TearDown() override { resetLanguageState(); }
};

// True when every character of text has a glyph in the label font chain (no boxes).
bool hasEveryGlyph(const std::string& text) {
    return engine::FontFallback::getInstance()->coversText(text, "fonts/arial.ttf");
}

TEST_F(LanguageFrameTest, EveryLanguageRendersAsRealText) {
    engine::testing::TestApp app(frameOptions());
    ASSERT_NE(app.offscreenView(), nullptr);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(236, 246, 252, 255)));

    // Each folder's own table, on its own, so every row shows that folder's text.
    for (int type = 0; type < kLanguageFolderCount; ++type) {
        CSingleton<CStrinCfg>::releaseInstance();
        CStrinCfg::setStringFile("language/" + MultiLanguageManager::toString(type) +
                                 "/config/strMap.xml");
        auto* label =
            MultiLangLabelTTF::create("game_tips_bonus_time", 26, engine::Color3B(32, 110, 170));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getString(), "game_tips_bonus_time") << type;
        EXPECT_TRUE(hasEveryGlyph(label->getString())) << MultiLanguageManager::toString(type);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(16, kHeight - (type + 0.5f) * kRowHeight);
        scene->addChild(label);
    }
    // Thai has no folder: its texts are English, but names are shown in Thai.
    rapidjson::Document doc;
    doc.Parse(R"({"nameEN": "Moonlight", "nameTH": "แสงจันทร์ยามค่ำคืน"})");
    MultiLanguageName* name = MultiLanguageName::parse(doc);
    MultiLanguageManager::getInstance()->setCurLanguageType(LANGUAGE_THAI);
    auto* thai = engine::Label::createWithTTF(name->getName(), "fonts/arial.ttf", 26);
    EXPECT_TRUE(hasEveryGlyph(thai->getString())) << "thai";
    name->release();
    thai->setColor(engine::Color3B(32, 110, 170));
    thai->setAnchorPoint(engine::Vec2(0, 0.5f));
    thai->setPosition(16, kHeight - (kLanguageFolderCount + 0.5f) * kRowHeight);
    scene->addChild(thai);
    MultiLanguageManager::getInstance()->setCurLanguageType(LANGUAGE_ENGLISH);

    app.runScene(scene);
    app.step(1);
    ASSERT_TRUE(app.drawFrame());
    std::filesystem::path out = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(app.saveFrame((out / "language_labels.png").string()));
    for (int row = 0; row <= kLanguageFolderCount; ++row) {
        EXPECT_GT(inkInRow(app.offscreenView(), row), 400) << "row " << row << " is blank";
    }
    CSingleton<CStrinCfg>::releaseInstance();
    CStrinCfg::setStringFile("");
}

TEST_F(LanguageFrameTest, TheCurrentLanguagesPicturesAreSheetFrames) {
    engine::testing::TestApp app(frameOptions());
    auto* manager = MultiLanguageManager::getInstance();
    manager->init("data/language_support.json");
    auto* frames = engine::SpriteFrameCache::getInstance();

    manager->loadLanguage(LANGUAGE_GERMAN, false);
    EXPECT_NE(frames->getSpriteFrameByName("language/german/button/sign_in.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("language/german/button/sign_in_pressed.png"), nullptr);

    manager->loadLanguage(LANGUAGE_KOREAN, false);
    EXPECT_EQ(frames->getSpriteFrameByName("language/german/button/sign_in.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("language/korean/button/sign_in.png"), nullptr);

    manager->loadLanguage(LANGUAGE_DUTCH, false);
    EXPECT_EQ(frames->getSpriteFrameByName("language/korean/button/sign_in.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("language/dutch/button/sign_in.png"), nullptr);

    manager->loadLanguage(LANGUAGE_THAI, false);  // no folder of its own: English pictures
    EXPECT_EQ(frames->getSpriteFrameByName("language/dutch/button/sign_in.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("language/english/button/sign_in.png"), nullptr);

    manager->loadLanguage(LANGUAGE_ENGLISH, false);
    CSingleton<CStrinCfg>::releaseInstance();
    CStrinCfg::setStringFile("");
}

}  // namespace
