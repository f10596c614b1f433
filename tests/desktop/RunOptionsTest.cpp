// --song and --theme: checked against the packaged catalogue and theme list,
// the theme made the player's choice, and the run started only once the
// splash has loaded the game, as the song list would start it.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "DesktopTestSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/RunOptions.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

HostOptions runOf(int songId, const std::string& theme) {
    HostOptions options;
    options.songId = songId;
    options.theme = theme;
    return options;
}

class RunOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startReturningPlayer(&m_host);
        ThemeManager::getInstance()->init();  // this test's list and stored choice
    }
    void TearDown() override {
        test_support::endReturningPlayer();
        // The theme lives on in the process: later tests start in black.
        ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
    }
    std::string running() const {
        engine::Scene* scene = m_app.director()->getRunningScene();
        return scene != nullptr ? scene->getName() : "";
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    test_support::SilentHost m_host;
};

TEST_F(RunOptionsTest, SongsAndThemesAreCheckedAgainstWhatIsPackaged) {
    const struct {
        int song;
        const char* theme;
        const char* refusal;  // "" when accepted
    } cases[] = {
        {0, "", ""},
        {9, "", ""},
        {30, "green", ""},
        {31, "", "unknown song ID 31 (songs: 1, 2, "},
        {0, "pink", ""},
        {9, "plaid", "unknown theme plaid (themes: black, pink, "},
        {0, "Pink", "unknown theme Pink"},
    };
    for (const auto& c : cases) {
        const std::string refusal = checkRunOptions(runOf(c.song, c.theme));
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "") << c.song << " " << c.theme;
        } else {
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
        }
    }
}

TEST_F(RunOptionsTest, TheChosenRunStartsOnceTheGameHasLoadedInTheChosenTheme) {
    const HostOptions options = runOf(12, "violet");
    ASSERT_EQ(checkRunOptions(options), "");
    ASSERT_TRUE(m_app.launch(m_delegate));
    applyRunTheme(options);
    EXPECT_EQ(ThemeManager::getInstance()->getCurrentThemeType(), THEME_VIOLET);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("theme", -1), THEME_VIOLET);

    bool failed = false;
    EXPECT_FALSE(startRequestedRun(options, failed));  // the splash is still loading
    int frames = 0;
    while (!startRequestedRun(options, failed) && frames < 600) {
        m_app.step(1);
        ++frames;
    }
    ASSERT_LT(frames, 600);
    EXPECT_FALSE(failed);
    m_app.step(1);
    ASSERT_EQ(running(), "GameScene");
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 12);
    // The run took the splash's place: the splash and its pictures have gone.
    EXPECT_EQ(m_app.director()->getSceneCount(), 1u);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("img/splash/bg.jpg"), nullptr);
    // Back before the start tile leaves the run for the home scene.
    dynamic_cast<GameScene*>(m_app.director()->getRunningScene())->onkeyBack();
    m_app.step(2);
    EXPECT_EQ(running(), "HomeScene");
}

}  // namespace
