// The song unlock dialog: stepping between songs, the button face of each
// unlock type, paying with exactly enough and one short, the rewarded-video
// unlock, the preview while the dialog is open, and frames of each face
// (build/<tree>/home-frames/unlock_<type>.png).
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "dialogs/MySprite.h"
#include "engine/ui/Button.h"
#include "gui/qelUITableView.h"
#include "screens/LevelLayer.h"
#include "screens/SongSelectItem.h"
#include "screens/UnlockSongDialog.h"
#include "songs/SongRecordModel.h"

namespace {

// These tests open the unlock dialog from the song list page and follow one song through it: the
// title and button face shown, the preview, the payment and the start of a run. The helpers look
// the dialog up by name in the running scene at each call, so a closed dialog reads as null and no
// old pointer is kept. Results are read from the records, the balances, the recorded sounds and
// the name of the running scene. After reopenStore the records are new objects, so tests fetch
// them again from the manager.
class UnlockSongDialogTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto* scene = engine::Scene::create();
        // The name marks the list scene, and runStarted takes any other running scene as the sign
        // that a run began.
        scene->setName("ListScene");
        m_page = LevelLayer::create();
        scene->addChild(m_page);
        m_app->runScene(scene);
        m_app->step(2);
    }
    SongRecordModel* record(int songId) {
        return SongRecordManager::getInstance()->getRecord(songId);
    }
    // Opens the dialog for a song as the list does, and lets it pop in.
    UnlockSongDialog* open(int songId) {
        // Going through the page, not creating the dialog directly, also covers the page's own
        // part in opening it.
        m_page->showUnlockDialog(record(songId));
        m_app->step(20);
        return dialog();
    }
    UnlockSongDialog* dialog() const {
        return dynamic_cast<UnlockSongDialog*>(m_app->runningScene()->getChildByName("unlock"));
    }
    // The dialog must be open here, because its panel is used without a null check.
    engine::Node* onPanel(const char* name) const {
        return dialog()->getBgSprite()->getChildByName(name);
    }
    std::string title() const { return static_cast<engine::Label*>(onPanel("title"))->getString(); }
    // The names of the button's visible parts.
    std::vector<std::string> face() const {
        std::vector<std::string> shown;
        // Names are collected in this order whatever the order of the children, so expected faces
        // must list their parts the same way, such as "gold" before "price".
        for (const char* part : {"play", "video", "diamond", "gold", "price"}) {
            engine::Node* node = dialog()->getConfirmBtn()->getChildByName(part);
            if (node != nullptr && node->isVisible()) {
                shown.push_back(part);
            }
        }
        return shown;
    }
    void confirm() {
        tapNode(dialog()->getConfirmBtn());
        // Together with the frame stepped by tapNode this gives the button's delayed action time
        // to run before the result is read.
        m_app->step(2);
    }
    bool runStarted() const { return m_app->runningScene()->getName() != "ListScene"; }
    int unlockSounds() const {
        int n = 0;
        for (const std::string& effect : m_audio->playedEffects()) {
            n += effect == "audio/unlock_song.mp3";
        }
        return n;
    }
    void save(const std::string& name) { saveFrame("unlock_" + name); }

    LevelLayer* m_page = nullptr;
};

TEST_F(UnlockSongDialogTest, EachUnlockTypeHasItsFace) {
    // The value 9 stands for a type the dialog has no face for. It is set before opening, and the
    // button is then expected to show none of the listed parts.
    record(11)->setUnlockType(static_cast<SONG_UNLOCK_TYPE>(9));
    const struct {
        int songId;
        const char* name;
        std::vector<std::string> face;
    } cases[] = {
        {2, "play", {"play"}},
        {3, "gold", {"gold", "price"}},
        {4, "diamond", {"diamond", "price"}},
        {7, "video", {"play", "video"}},
        {11, "unknown", {}},
    };
    for (const auto& c : cases) {
        open(c.songId);
        ASSERT_NE(dialog(), nullptr) << c.name;
        EXPECT_EQ(face(), c.face) << c.name;
        EXPECT_EQ(title(), record(c.songId)->getTitle());
        // Even the longest title (song 11's) stays inside its bar.
        EXPECT_LE(onPanel("title")->getBoundingBox().size.width,
                  onPanel("unlock/title_bg.png")->getContentSize().width - 40 + 0.01f)
            << c.name;
        save(c.name);
        tapNode(onPanel("cancel"));
        m_app->step(5);  // the shrinking button acts 0.05 s after release
        EXPECT_EQ(dialog(), nullptr) << c.name;
    }
}

TEST_F(UnlockSongDialogTest, SteppingWrapsAtBothEndsAndSkipsTheTrialSong) {
    SongRecordModel* last = nullptr;
    // The scan keeps overwriting, so it ends with the final record that is not a trial. That is
    // where stepping back from song 2 must land.
    for (SongRecordModel* r : SongRecordManager::getInstance()->getRecords()) {
        if (!r->getIsTrial()) {
            last = r;
        }
    }
    ASSERT_NE(last, nullptr);
    open(2);  // the first song that is not a trial song
    // The node named "last" steps backwards. From the first eligible song it wraps to the end, and
    // "next" then wraps forward to song 2 again.
    tapNode(onPanel("last"));
    EXPECT_EQ(dialog()->getRecord(), last);
    EXPECT_EQ(title(), last->getTitle());
    tapNode(onPanel("next"));
    EXPECT_EQ(dialog()->getRecord()->getID(), 2);
}

TEST_F(UnlockSongDialogTest, ThePreviewPlaysWhileOpenAndFollowsTheShownSong) {
    SongManager* songs = SongManager::getInstance();
    open(3);
    EXPECT_TRUE(songs->getIsInListen());
    EXPECT_EQ(songs->getCurSongID(), 3);
    tapNode(onPanel("next"));
    EXPECT_EQ(songs->getCurSongID(), 4);
    EXPECT_TRUE(songs->getIsInListen());
    m_app->key(6);  // as the home scene's back key: the dialog goes without confirming
    // Taking the dialog out of the scene must by itself stop the preview, since none of its
    // buttons is pressed on this path.
    m_app->runningScene()->removeChildByName("unlock");
    EXPECT_FALSE(songs->getIsInListen());
    EXPECT_TRUE(record(4)->getIsUnlcoked() == false);
}

TEST_F(UnlockSongDialogTest, ACoveredDialogComesBackAsItWasWithItsPreview) {
    open(3);
    // Pushing a scene makes the covered one exit, and popping makes it enter again, so the
    // dialog's enter and exit steps run a second time on the same object.
    m_app->director()->pushScene(engine::Scene::create());
    m_app->step(2);
    EXPECT_FALSE(SongManager::getInstance()->getIsInListen());
    m_app->director()->popScene();
    m_app->step(2);
    // Counting the cancel buttons catches a panel that is built again on re-entry, which would
    // leave two of them.
    int cancels = 0;
    for (engine::Node* child : dialog()->getBgSprite()->getChildren()) {
        cancels += child->getName() == "cancel";
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(face(), (std::vector<std::string>{"gold", "price"}));
    EXPECT_TRUE(SongManager::getInstance()->getIsInListen());
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 3);
}

TEST_F(UnlockSongDialogTest, APlayableSongsListenButtonOffersPlayAndStartsIt) {
    SongSelectItem* row = nullptr;
    for (engine::Node* child : engine::testing::TestApp::findBelow<qelUITableView>(m_page, "table")
                                   ->getTableView()
                                   ->getContainer()
                                   ->getChildren()) {
        if (auto* item = dynamic_cast<SongSelectItem*>(child->getChildByName("content"));
            item != nullptr && item->getRecord()->getID() == 2) {
            row = item;
        }
    }
    ASSERT_NE(row, nullptr);
    engine::Node* listen = m_app->findDeep("listen");
    ASSERT_NE(listen, nullptr);
    tapNode(listen);
    m_app->step(10);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(face(), std::vector<std::string>{"play"});
    // The row's listen button shows pause while its song's preview plays.
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The frame cache returns the same object for the same name, so equal pointers mean the same
    // picture.
    EXPECT_EQ(static_cast<engine::Sprite*>(listen)->getSpriteFrame(),
              frames->getSpriteFrameByName("song/listen_pause.png"));
    confirm();
    EXPECT_EQ(static_cast<engine::Sprite*>(listen)->getSpriteFrame(),
              frames->getSpriteFrameByName("song/listen_start.png"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(runStarted());
}

TEST_F(UnlockSongDialogTest, ADiamondSongPricedThirtyWithThirtyAndWithTwentyNine) {
    // The price is set before the dialog opens, so the two attempts below differ only in the
    // balance: 29 is one short and 30 is exact.
    record(4)->setUnlockVal(30);
    GameData::getInstance()->setDiamondNum(29);
    open(4);
    confirm();
    // One short: the exchange's diamond face opens above, nothing is spent.
    EXPECT_NE(m_app->runningScene()->getChildByName("purchase_diamond"), nullptr);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 29);
    EXPECT_FALSE(record(4)->getIsUnlcoked());
    // The exchange lies above the unlock dialog and would be in the way of the next tap, so it is
    // removed before the second attempt.
    m_app->runningScene()->removeChildByName("purchase_diamond");

    GameData::getInstance()->setDiamondNum(30);
    // The same open dialog is confirmed again, which shows that the balance is read at the press
    // and not kept from opening.
    confirm();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(runStarted());
    EXPECT_EQ(unlockSounds(), 1);
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 4);
    reopenStore();
    // The exact price leaves 30 - 30 = 0, read back from the file together with the unlocked
    // state.
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
    EXPECT_TRUE(SongRecordManager::getInstance()->getRecord(4)->getIsUnlcoked());
}

TEST_F(UnlockSongDialogTest, TooLittleGoldOpensTheGoldFace) {
    // Song 3 costs 200 gold, so 199 is one short and must be left untouched.
    GameData::getInstance()->setGoldNum(199);
    open(3);
    confirm();
    EXPECT_NE(m_app->runningScene()->getChildByName("purchase_gold"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 199);
    EXPECT_FALSE(record(3)->getIsUnlcoked());
}

TEST_F(UnlockSongDialogTest, SteppingThenConfirmingBuysTheSongShown) {
    // Both balances would cover their song, so the one that drops tells which song was bought.
    // Diamonds go from 10 to 0 while the 1000 gold stays.
    GameData::getInstance()->setGoldNum(1000);
    GameData::getInstance()->setDiamondNum(10);
    open(3);                   // gold 200
    tapNode(onPanel("next"));  // song 4: diamonds 10
    confirm();
    reopenStore();
    EXPECT_TRUE(SongRecordManager::getInstance()->getRecord(4)->getIsUnlcoked());
    EXPECT_FALSE(SongRecordManager::getInstance()->getRecord(3)->getIsUnlcoked());
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 1000);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
}

TEST_F(UnlockSongDialogTest, AWatchedVideoUnlocksAndTheOpenDialogOffersPlayASecondLater) {
    m_host.videoReady = true;
    open(7);
    confirm();
    EXPECT_EQ(m_host.count("showReardedAd"), 1);
    ASSERT_NE(dialog(), nullptr);  // stays open while the video plays
    HostCallbacks::onRewardedAdViewed();
    m_app->step();
    // The record is unlocked at once, but the open dialog keeps its video face until the delayed
    // update, so the two differ for about a second.
    EXPECT_TRUE(record(7)->getIsUnlcoked());
    EXPECT_EQ(face(), (std::vector<std::string>{"play", "video"}));
    // This brings the count to 56 frames since the report, still under a second at 60 frames a
    // second. The 10 after it reach 66, when the sound and the new face must be there.
    m_app->step(55);
    EXPECT_EQ(unlockSounds(), 0);
    m_app->step(10);
    EXPECT_EQ(unlockSounds(), 1);
    EXPECT_EQ(face(), std::vector<std::string>{"play"});
    // A second report of the same video changes nothing.
    HostCallbacks::onRewardedAdViewed();
    // Seventy frames outlast the delay, so a second unlock started by the repeated report would
    // have been heard by now.
    m_app->step(70);
    EXPECT_EQ(unlockSounds(), 1);
    // The row lost its video badge.
    for (engine::Node* child : engine::testing::TestApp::findBelow<qelUITableView>(m_page, "table")
                                   ->getTableView()
                                   ->getContainer()
                                   ->getChildren()) {
        auto* item = dynamic_cast<SongSelectItem*>(child->getChildByName("content"));
        // Cells without a song item give null from the cast and are passed over along with the
        // rows of other songs.
        if (item == nullptr || item->getRecord()->getID() != 7) {
            continue;
        }
        EXPECT_TRUE(item->getChildByName("start")->isVisible());
        EXPECT_FALSE(item->getChildByName("unlock")->isVisible());
    }
    // The same button that asked for a video before now starts the run, as its face has changed to
    // play.
    confirm();
    EXPECT_TRUE(runStarted());
    reopenStore();
    EXPECT_TRUE(SongRecordManager::getInstance()->getRecord(7)->getIsUnlcoked());
}

TEST_F(UnlockSongDialogTest, NoVideoReadyShowsTheHostAlertAndChangesNothing) {
    m_host.videoReady = false;
    open(7);
    confirm();
    EXPECT_EQ(m_host.count("showReardedAd"), 0);
    // Comparing the whole list checks the wording and also that the alert was raised exactly once.
    EXPECT_EQ(m_host.texts("alert"),
              std::vector<std::string>{"No video is available right now. Please try again later."});
    EXPECT_NE(dialog(), nullptr);
    EXPECT_FALSE(record(7)->getIsUnlcoked());
}

}  // namespace
