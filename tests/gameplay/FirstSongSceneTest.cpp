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
        app_.runScene(scene);
        app_.step(1);
        scene->retain();  // read after it has been replaced
        scene_ = scene;
        return scene;
    }
    void TearDown() override {
        if (scene_ != nullptr) scene_->release();
        SceneTest::TearDown();
    }
    int eventCount(const std::string& name) const {
        const auto events = host_.events();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    FirstSongScene* scene_ = nullptr;
};

TEST_F(FirstSongSceneTest, ThePreviewStartsHalfASecondInAndLoops) {
    FirstSongScene* scene = startIntroduction();
    ASSERT_NE(scene->getFirstSong(), nullptr);
    EXPECT_TRUE(scene->getFirstSong()->getIsTrial());
    EXPECT_EQ(eventCount("first_song_enter"), 1);
    SongManager* songs = SongManager::getInstance();
    EXPECT_FALSE(songs->getIsInListen());
    app_.step(32);
    EXPECT_TRUE(songs->getIsInListen());
    EXPECT_EQ(songs->getCurSongID(), scene->getFirstSong()->getID());
    EXPECT_NE(scene->getDisc()->getNumberOfRunningActions(), 0u);
    saveFrame("first_song_scene");

    // The preview's end starts it again.
    songs->stopPlaySong();
    engine::NotificationCenter::getInstance()->postNotification("listen_finish");
    EXPECT_TRUE(songs->getIsInListen());
}

TEST_F(FirstSongSceneTest, KeysAreIgnoredAndASecondPlayTapDoesNothing) {
    FirstSongScene* scene = startIntroduction();
    app_.key(6);
    app_.key(15);
    app_.step(2);
    EXPECT_EQ(app_.runningScene(), scene);

    engine::Node* play = scene->getChildByName("play");
    ASSERT_NE(play, nullptr);
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(play);
    app_.tap(at);
    app_.step(4);       // the shrink effect's delayed tap
    scene->play(play);  // a second tap before the scene is replaced
    app_.step(2);
    auto* run = dynamic_cast<GameScene*>(app_.runningScene());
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
