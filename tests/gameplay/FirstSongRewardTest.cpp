// The results of the first song: the gift opens over them half a second in
// and pays 10 diamonds; it falls, opens by itself 3 s in or at once on a tap,
// and shows the reward songs, each of which starts its run, and a receive
// button that leads home. Without reward songs only the receive button leads on.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "SceneTestSupport.h"
#include "app/GameData.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/extension/TableView.h"
#include "engine/platform/FileUtils.h"
#include "gameplay/FirstSongRewardLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "gui/qelUITableView.h"
#include "screens/SongSelectItem.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace scene_test {
namespace {

class FirstSongRewardTest : public SceneTest {
protected:
    // First-song results over the home scene, with the gift layer up.
    FirstSongRewardLayer* showReward() {
        GameOverScene* scene = GameOverScene::create(GAME_OVER_RUN);
        scene->setRecord(record());
        scene->setScore(40);
        scene->setIsFromFirstSong(true);
        m_diamondsBefore = GameData::getInstance()->getDiamondNum();
        m_app.director()->pushScene(scene);
        m_app.step(20);  // a third of a second: not yet
        EXPECT_EQ(scene->getChildByName("FirstSongRewardLayer"), nullptr);
        EXPECT_EQ(GameData::getInstance()->getDiamondNum(), m_diamondsBefore);
        m_app.step(12);
        auto* layer =
            dynamic_cast<FirstSongRewardLayer*>(scene->getChildByName("FirstSongRewardLayer"));
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    void tapAt(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(4);  // a shrinking button fires 0.05 s after the release
    }
    // The reward songs' table in the unlock box.
    static qelUITableView* songTable(FirstSongRewardLayer* layer) {
        return dynamic_cast<qelUITableView*>(
            layer->getChildByName("unlock_box")->getChildByName("songs"));
    }
    // The open gift shows once the gift has opened.
    static bool opened(FirstSongRewardLayer* layer) {
        return layer->getChildByName("open_gift")->isVisible();
    }
    // The rows the song table shows, in order, and its empty last cells.
    std::vector<SongSelectItem*> rows(FirstSongRewardLayer* layer, int* emptyCells) const {
        std::vector<std::pair<int, SongSelectItem*>> found;
        *emptyCells = 0;
        auto* table = songTable(layer)->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* c = static_cast<engine::extension::TableViewCell*>(cell);
            engine::Node* content = c->getChildByName("content");
            if (auto* row = dynamic_cast<SongSelectItem*>(content)) {
                found.emplace_back(static_cast<int>(c->getIdx()), row);
            } else if (content != nullptr && content->getChildrenCount() == 0) {
                ++*emptyCells;
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<SongSelectItem*> out;
        out.reserve(found.size());
        for (auto& [idx, row] : found) {
            out.push_back(row);
        }
        return out;
    }

    int m_diamondsBefore = 0;
};

TEST_F(FirstSongRewardTest, TheGiftFallsOpensByItselfAndShowsTheRewardSongs) {
    FirstSongRewardLayer* layer = showReward();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), m_diamondsBefore + 10);
    EXPECT_TRUE(m_host.sentEvent("first_song_over"));
    EXPECT_EQ(effects("audio/gift_fall.mp3"), 1);
    const engine::Size win = m_app.director()->getWinSize();
    engine::Node* gift = layer->getChildByName("gift");
    ASSERT_NE(gift, nullptr);
    EXPECT_GT(gift->getPositionY(), win.height);  // starts above the window

    m_app.step(36);  // the fall is over: it rests under the turning rays
    EXPECT_NEAR(gift->getPositionX(), win.width * 0.5f, 0.5f);
    EXPECT_NEAR(gift->getPositionY(), win.height * 0.4f, 31.0f);  // bouncing
    EXPECT_TRUE(layer->getChildByName("light_rays")->isVisible());
    EXPECT_NEAR(layer->getChildByName("medal")->getPositionY(), win.height * 0.4f - 70, 0.5f);
    EXPECT_FALSE(opened(layer));
    EXPECT_EQ(effects("audio/gift_open.mp3"), 0);
    saveFrame("first_song_gift");

    m_app.step(60 * 3);  // 3 s after it appeared it opens by itself
    EXPECT_FALSE(gift->isVisible());
    EXPECT_TRUE(opened(layer));
    EXPECT_EQ(effects("audio/gift_open.mp3"), 1);
    engine::Node* box = layer->getChildByName("unlock_box");
    EXPECT_TRUE(box->isVisible());
    EXPECT_NEAR(box->getScale(), 1.0f, 1e-3f);
    ASSERT_NE(box->getChildByName("receive"), nullptr);

    int empty = 0;
    std::vector<SongSelectItem*> shown = rows(layer, &empty);
    const auto& songs = layer->getRewardSongs();
    ASSERT_FALSE(songs.empty());
    EXPECT_EQ(songTable(layer)->m_cellCount, static_cast<int>(songs.size()) + 1);
    ASSERT_EQ(shown.size(), songs.size());
    for (size_t i = 0; i < songs.size(); ++i) {
        EXPECT_EQ(shown[i]->getRecord(), songs[i]);
        EXPECT_TRUE(shown[i]->getIsRewardItem());
        EXPECT_NEAR(shown[i]->getBoundingBox().size.width, 608.0f, 0.5f);
    }
    EXPECT_EQ(empty, 1);
    saveFrame("first_song_reward_songs");
    // The results below cannot be touched while the gift is up.
    const int before = m_host.count("doEventByName");
    tapAt(m_app.find("GameOverScene/home"));
    EXPECT_EQ(running(), "GameOverScene");
    EXPECT_EQ(m_host.count("doEventByName"), before);
}

TEST_F(FirstSongRewardTest, ATapWhileTheGiftFallsOpensItAtOnceAndTheTimerThenDoesNothing) {
    FirstSongRewardLayer* layer = showReward();
    ASSERT_NE(layer, nullptr);
    m_app.step(12);  // 0.2 s into the fall
    engine::Node* gift = layer->getChildByName("gift");
    ASSERT_GT(gift->getPositionY(), m_app.director()->getWinSize().height * 0.4f + 40);
    tapAt(gift);
    EXPECT_TRUE(opened(layer));
    EXPECT_FALSE(gift->isVisible());
    m_app.step(30);
    EXPECT_TRUE(layer->getChildByName("unlock_box")->isVisible());
    m_app.step(60 * 4);  // past the 3 s timer
    EXPECT_EQ(effects("audio/gift_open.mp3"), 1);
    int receiveButtons = 0;
    for (engine::Node* child : layer->getChildByName("unlock_box")->getChildren()) {
        receiveButtons += child->getName() == "receive";
    }
    EXPECT_EQ(receiveButtons, 1);
}

// Flowers whose last petal falls before the songs show have removed
// themselves by then; showing the songs stops them all the same.
TEST_F(FirstSongRewardTest, FlowersThatEndEarlyAreStoppedSafely) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("short_flowers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "particle");
    std::string plist = files->getStringFromFile("particle/flower.plist");
    ASSERT_FALSE(plist.empty());
    // Half a second of petals that live a fifth of a second each.
    const std::pair<const char*, const char*> shorter[] = {
        {"duration", "0.5"}, {"particleLifespan", "0.2"}, {"particleLifespanVariance", "0"}};
    for (const auto& [key, value] : shorter) {
        const std::regex old("(<key>" + std::string(key) + "</key>\\s*)<[a-z]+>[^<]*</[a-z]+>");
        plist = std::regex_replace(plist, old, "$1<real>" + std::string(value) + "</real>");
    }
    std::ofstream(dir / "particle" / "flower.plist") << plist;
    // The scratch folder is the root, searched before the packaged one,
    // until the test ends.
    struct Restore {
        engine::FileUtils* files;
        std::string root;
        std::vector<std::string> searchPaths;
        std::filesystem::path dir;
        ~Restore() {
            files->setDefaultResourceRootPath(root);
            files->setSearchPaths(searchPaths);
            std::filesystem::remove_all(dir);
        }
    } restore{files, files->getDefaultResourceRootPath(), searchPaths, dir};
    files->setDefaultResourceRootPath(dir.string());
    files->addSearchPath(restore.root, true);

    FirstSongRewardLayer* layer = showReward();
    ASSERT_NE(layer, nullptr);
    m_app.step(60);  // the petals are gone, and so are the flowers
    for (engine::Node* child : layer->getChildren()) {
        EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child), nullptr);
    }
    m_app.step(60 * 3);  // the gift opens by itself and the songs show
    EXPECT_TRUE(opened(layer));
    EXPECT_TRUE(layer->getChildByName("unlock_box")->isVisible());
}

TEST_F(FirstSongRewardTest, ARewardRowStartsItsSongOnce) {
    FirstSongRewardLayer* layer = showReward();
    ASSERT_NE(layer, nullptr);
    tapAt(layer->getChildByName("gift"));
    m_app.step(30);
    int empty = 0;
    std::vector<SongSelectItem*> shown = rows(layer, &empty);
    ASSERT_FALSE(shown.empty());
    SongSelectItem* row = shown.back();
    const int songId = row->getRecord()->getID();
    row->retain();
    tapAt(row->getChildByName("start"));
    auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
    ASSERT_NE(run, nullptr) << running();
    EXPECT_EQ(run->getGameMode(), GAME_MODE_SONG);
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), songId);
    EXPECT_TRUE(m_host.sentEvent("first_song_reward_play"));
    // The results went: the run stands on the home scene.
    EXPECT_EQ(m_app.director()->getSceneCount(), 2u);
    row->release();
}

TEST_F(FirstSongRewardTest, WithoutRewardSongsOnlyTheReceiveButtonLeadsHome) {
    for (SongRecordModel* r : SongRecordManager::getInstance()->getFirstRewardSongs()) {
        r->setIsFirstReward(false);
    }
    FirstSongRewardLayer* layer = showReward();
    ASSERT_NE(layer, nullptr);
    tapAt(layer->getChildByName("gift"));
    m_app.step(30);
    int empty = 0;
    EXPECT_TRUE(rows(layer, &empty).empty());
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(songTable(layer)->m_cellCount, 1);

    engine::Node* receive = layer->getChildByName("unlock_box")->getChildByName("receive");
    ASSERT_NE(receive, nullptr);
    tapAt(receive);
    EXPECT_EQ(running(), "HomeScene");
    EXPECT_TRUE(m_host.sentEvent("first_song_reward_get"));
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), m_diamondsBefore + 10);  // paid once
}

}  // namespace
}  // namespace scene_test
