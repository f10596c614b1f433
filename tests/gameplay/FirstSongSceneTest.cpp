// The first-song introduction: its view and events, the preview that starts
// half a second in and loops on "listen_finish", a second play tap doing
// nothing, every key ignored, and the run it starts in first-song mode.
#include <algorithm>

#include "SceneTestSupport.h"
#include "gameplay/FirstSongScene.h"
#include "gameplay/GameScene.h"
#include "songs/SongManager.h"
#include "songs/SongRecordModel.h"

namespace {

using scene_test::SceneTest;

class FirstSongSceneTest : public SceneTest {
protected:
    FirstSongScene* startIntroduction() {
        FirstSongScene* scene = FirstSongScene::create();
        m_app.runScene(scene);
        m_app.step(1);
        scene->retain();  // read after it has been replaced
        m_scene = scene;
        return scene;
    }
    void TearDown() override {
        if (m_scene != nullptr) {
            m_scene->release();
        }
        SceneTest::TearDown();
    }
    int eventCount(const std::string& name) const {
        const auto events = m_host.events();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    FirstSongScene* m_scene = nullptr;
};

TEST_F(FirstSongSceneTest, ThePreviewStartsHalfASecondInAndLoops) {
    FirstSongScene* scene = startIntroduction();
    ASSERT_NE(scene->getFirstSong(), nullptr);
    EXPECT_TRUE(scene->getFirstSong()->getIsTrial());
    EXPECT_EQ(eventCount("first_song_enter"), 1);
    SongManager* songs = SongManager::getInstance();
    EXPECT_FALSE(songs->getIsInListen());
    m_app.step(32);
    EXPECT_TRUE(songs->getIsInListen());
    EXPECT_EQ(songs->getCurSongID(), scene->getFirstSong()->getID());
    engine::Node* disc = m_app.find("FirstSongScene/bg/disc");
    ASSERT_NE(disc, nullptr);
    EXPECT_NE(disc->getNumberOfRunningActions(), 0u);  // it turns
    saveFrame("first_song_scene");

    // The preview's end starts it again.
    songs->stopPlaySong();
    engine::NotificationCenter::getInstance()->postNotification("listen_finish");
    EXPECT_TRUE(songs->getIsInListen());
}

TEST_F(FirstSongSceneTest, KeysAreIgnoredAndASecondPlayTapDoesNothing) {
    FirstSongScene* scene = startIntroduction();
    m_app.key(6);
    m_app.key(15);
    m_app.step(2);
    EXPECT_EQ(m_app.runningScene(), scene);

    engine::Node* play = scene->getChildByName("play");
    ASSERT_NE(play, nullptr);
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(play);
    m_app.tap(at);
    m_app.step(4);      // the shrink effect's delayed tap
    scene->play(play);  // a second tap before the scene is replaced
    m_app.step(2);
    auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getGameMode(), GAME_MODE_FIRST_SONG);
    EXPECT_EQ(eventCount("first_song_play"), 1);
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), scene->getFirstSong()->getID());
    EXPECT_FALSE(SongManager::getInstance()->getIsInListen());  // leaving stopped the preview

    // The preview no longer loops once the introduction has gone.
    engine::NotificationCenter::getInstance()->postNotification("listen_finish");
    EXPECT_FALSE(SongManager::getInstance()->getIsInListen());
}

}  // namespace
