// The theme strip on a 720-wide window with the shipped seven themes: the
// swatch centres, the marker over the current theme, a tap on another
// swatch (click, marker, callback, event) and on the current one (nothing),
// and a stored theme that has no swatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/GameConfig.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/ThemeManager.h"
#include "progression/ThemeSelectSlider.h"
#include "songs/SongManager.h"

namespace {

// Records host calls as "method(first string argument)".
class RecordingHost : public HostTransport {
public:
    std::vector<std::string> calls;
    // Only a first argument that holds a string reaches the log. With no arguments, or with
    // another type in front, the parentheses stay empty, as in "playSound()". The call reports
    // success with an empty result, so the code under test carries on as if a host had answered.
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        calls.push_back(method + "(" + (text ? *text : "") + ")");
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
    // rfind with start position 0 can match only at the beginning of the text, so this is a prefix
    // test. A bare method name counts its calls whatever the argument, while a longer prefix such
    // as "doEventByName(theme_select_cyan)" pins the argument too.
    int countStarting(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

class ThemeSelectSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the other steps so that host calls they make already land in m_host.
        CJavaHelper::setTransport(&m_host);
        GameConfig::destroyInstance();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/game.plist");
        SongManager::getInstance()->onPreloadCompleted();  // clicks are audible
        m_scene = engine::Scene::create();
        m_app.runScene(m_scene);
        m_app.step(1);
    }
    void TearDown() override {
        // m_host is a member of the fixture and dies with it, so the transport pointer has to be
        // cleared here or it would dangle into the next test.
        CJavaHelper::setTransport(nullptr);
        GameConfig::destroyInstance();
        // The list tests of this executable read their own scratch folders.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath("");
    }

    // A strip for the stored theme type (none: the key stays unset).
    ThemeSelectSlider* makeStrip(int storedType = -1) {
        if (storedType >= 0) {
            engine::UserDefault::getInstance()->setIntegerForKey("theme", storedType);
        }
        // The key is written before init() and create() run, so whichever of them reads it finds
        // the stored type.
        ThemeManager::getInstance()->init();
        ThemeSelectSlider* strip = ThemeSelectSlider::create();
        strip->setPosition(0, 300);
        m_scene->addChild(strip);
        m_app.step(1);
        return strip;
    }

    void tapSwatch(ThemeSelectSlider* strip, THEME_TYPE type) {
        // Swatches are found by tag, and the tag is the theme type. A failed ASSERT here leaves
        // only this helper; the calling test continues with its own checks.
        engine::Node* swatch = strip->getChildByTag(type);
        ASSERT_NE(swatch, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(swatch));
        m_app.step(6);  // the delayed tap of a non-grey swatch
    }

    // Members are destroyed in reverse order, so the recording host goes before the app does.
    engine::testing::TestApp m_app{720, 1280, 720, 1280};
    engine::Scene* m_scene = nullptr;
    RecordingHost m_host;
};

// Seven swatches 82 apart span 6 * 82 = 492, so the first centre is 360 - 246 = 114 and the last
// is 360 + 246 = 606.
TEST_F(ThemeSelectSliderTest, SevenSwatchesStand82ApartCentredOnTheWindow) {
    ThemeSelectSlider* strip = makeStrip();
    ASSERT_EQ(ThemeManager::getInstance()->getThemeCount(), 7);
    EXPECT_EQ(strip->getContentSize().width, 720);
    std::vector<float> xs;
    // The loop relies on the theme types from THEME_BLACK to THEME_GREEN being consecutive, in the
    // same order as the swatches from left to right.
    for (int type = THEME_BLACK; type <= THEME_GREEN; ++type) {
        engine::Node* swatch = strip->getChildByTag(type);
        ASSERT_NE(swatch, nullptr) << type;
        xs.push_back(swatch->getPositionX());
        EXPECT_FLOAT_EQ(swatch->getPositionY(), strip->getContentSize().height / 2);
    }
    EXPECT_EQ(xs, (std::vector<float>{114, 196, 278, 360, 442, 524, 606}));
    EXPECT_FLOAT_EQ(strip->getChildByName("color/select_status.png")->getPositionX(),
                    114);  // black, the default
}

TEST_F(ThemeSelectSliderTest, AnotherSwatchChoosesItsThemeAndTheCurrentOneDoesNothing) {
    ThemeSelectSlider* strip = makeStrip(THEME_VIOLET);
    // Violet is the fourth swatch: 114 + 3 * 82 = 360, the middle of the window.
    EXPECT_FLOAT_EQ(strip->getChildByName("color/select_status.png")->getPositionX(), 360);
    std::vector<THEME_TYPE> chosen;
    strip->setOnThemeSliderCallback([&](THEME_TYPE type) {
        chosen.push_back(type);
        ThemeManager::getInstance()->setCurrentThemeType(type);  // as the game scene does
    });

    // The current theme is tapped first, while the log holds no clicks or events. The counts are
    // not reset afterwards, so the later counts of 1 belong to the cyan tap alone.
    tapSwatch(strip, THEME_VIOLET);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(m_host.countStarting("playSound"), 0);
    EXPECT_EQ(m_host.countStarting("doEventByName"), 0);

    tapSwatch(strip, THEME_CYAN);
    EXPECT_EQ(chosen, std::vector<THEME_TYPE>{THEME_CYAN});
    EXPECT_EQ(m_host.countStarting("playSound"), 1);
    // Cyan is the sixth swatch: 114 + 5 * 82 = 524.
    EXPECT_FLOAT_EQ(strip->getChildByName("color/select_status.png")->getPositionX(), 524);
    EXPECT_EQ(m_host.countStarting("doEventByName(theme_select_cyan)"), 1);
    // The default of -1 differs from the theme types, so an unset key could not pass for a stored
    // choice.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("theme", -1), THEME_CYAN);
}

TEST_F(ThemeSelectSliderTest, AStoredThemeWithoutASwatchLeavesTheMarkerAtZero) {
    ThemeSelectSlider* strip = makeStrip(9);
    // Zero is not a swatch centre, since the leftmost one is 114; the marker therefore points at
    // no theme.
    EXPECT_FLOAT_EQ(strip->getChildByName("color/select_status.png")->getPositionX(), 0);
    EXPECT_NE(strip->getChildByTag(THEME_BLACK), nullptr);
    strip->setBgVisible(false);
    EXPECT_EQ(ThemeManager::getInstance()->getThemeStr(), "black");
}

}  // namespace
