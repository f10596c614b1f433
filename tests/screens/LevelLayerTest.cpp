// The song list page: which songs each ranking tab lists, the faces of
// playable and locked rows, recycled rows, the heart, and taps that start a
// run (or do not, while the list is dragged).
#include <string>
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "gui/qelUITableView.h"
#include "screens/LevelLayer.h"
#include "screens/LikeButton.h"
#include "screens/SongSelectItem.h"
#include "songs/SongRecordModel.h"

namespace {

using engine::Vec2;

// Builds the song list page on a bare scene and checks its rows by touching them and reading their
// child nodes. Tests first change the shared song records or GameData and then call show(),
// because the page takes its ranking tab and song list from them when it is made. The helpers go
// from a list index to a cell and then to a song row, and they reach only cells the table holds at
// that moment, so a test scrolls before it looks further down. Whether a run began is judged by
// the running scene's name, which show() sets to "ListScene".
class LevelLayerTest : public ScreenFixture {
protected:
    // The page on a scene of its own, rows built.
    LevelLayer* show() {
        // The name is what runStarted() compares with, so it has to be set here. A later call
        // builds a new page on a new scene, and pointers to rows of the earlier page must not be
        // kept.
        auto* scene = engine::Scene::create();
        scene->setName("ListScene");
        m_page = LevelLayer::create();
        scene->addChild(m_page);
        m_app->runScene(scene);
        m_app->step(2);
        return m_page;
    }
    // Returns the manager's own record, which is also what the rows show, so a change made before
    // show() appears on the page. The manager is asked on each call, so this still works after the
    // store is reopened.
    SongRecordModel* record(int songId) {
        return SongRecordManager::getInstance()->getRecord(songId);
    }

    // The page's list, found by name.
    qelUITableView* table() const {
        return engine::testing::TestApp::findBelow<qelUITableView>(m_page, "table");
    }
    // How many songs the page lists (the list's rows before the spacer).
    int shown() const {
        // getShownSong returns null past the last song, which ends the count. The spacer has no
        // song, so the table's own cell count is one higher than this.
        int n = 0;
        while (m_page->getShownSong(n) != nullptr) {
            ++n;
        }
        return n;
    }
    // The cell of row index while it is on screen, else null.
    engine::Node* cell(int index) const { return table()->getTableView()->cellAtIndex(index); }
    // The song row at index, or null (off screen, or the spacer).
    SongSelectItem* row(int index) const {
        // The spacer's cell exists but holds no SongSelectItem, so the cast turns it into the same
        // null as a cell that is off screen. A test that must tell the two apart asks cell() as
        // well.
        engine::Node* c = cell(index);
        return c != nullptr ? dynamic_cast<SongSelectItem*>(c->getChildByName("content")) : nullptr;
    }
    // The row showing songId, searching the visible rows.
    SongSelectItem* rowOf(int songId) const {
        // The bound includes the spacer and rows that are off screen, and row() gives null for
        // both. A null result therefore means the song is not on screen, not that it is missing
        // from the list.
        for (int i = 0; i < table()->m_cellCount; ++i) {
            if (SongSelectItem* r = row(i); r != nullptr && r->getRecord()->getID() == songId) {
                return r;
            }
        }
        return nullptr;
    }
    // A child that was never created counts as hidden, so the checks hold whether a row leaves a
    // part out or only switches it off.
    static bool visible(const engine::Node* parent, const char* name) {
        const engine::Node* node = parent->getChildByName(name);
        return node != nullptr && node->isVisible();
    }
    // Any scene with another name counts as a run, so this is only meaningful after show().
    bool runStarted() const { return m_app->runningScene()->getName() != "ListScene"; }

    LevelLayer* m_page = nullptr;
};

TEST_F(LevelLayerTest, EachTabListsItsSongsAndOneSpacerRow) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {SONG_RANK_SONGS, {2, 3, 4, 5, 6, 7, 8, 9, 10}},  // the first of 24 (no trial song)
        {SONG_RANK_CHART, {2, 3, 4, 6, 13, 17}},
        {SONG_RANK_FAVORITE, {}},
    };
    for (const auto& [tab, firstIds] : cases) {
        // The tab is stored before the page is built, which is when the page reads it. Favourites
        // comes last in the table of cases because the checks after the loop use the page that the
        // last pass leaves.
        GameData::getInstance()->setLevelRankType(tab);
        show();
        // Only the beginning of the list is compared, so the list has to be at least that long
        // before it is indexed. For favourites this is 0 >= 0 and proves nothing, hence the
        // separate check for 0 songs below.
        ASSERT_GE(shown(), static_cast<int>(firstIds.size())) << "tab " << tab;
        for (size_t i = 0; i < firstIds.size(); ++i) {
            EXPECT_EQ(m_page->getShownSong(static_cast<int>(i))->getID(), firstIds[i])
                << "tab " << tab;
        }
        EXPECT_EQ(table()->m_cellCount, shown() + 1);
    }
    // Favourites with nothing liked: the spacer alone, which shows nothing.
    EXPECT_EQ(shown(), 0);
    ASSERT_NE(cell(0), nullptr);
    EXPECT_EQ(row(0), nullptr);
}

TEST_F(LevelLayerTest, RowFacesFollowThePriceAndTheUnlockType) {
    // The records are altered before show() so that the rows are built from the new values. Song 5
    // tests a price of zero, and song 6 an unlock type that no case of the enum covers.
    record(5)->setUnlockType(SONG_UNLOCK_GOLD);  // a gold song priced 0 is free
    record(5)->setUnlockVal(0);
    record(6)->setUnlockType(static_cast<SONG_UNLOCK_TYPE>(7));  // none of the four types
    record(6)->setUnlockVal(40);
    show();
    struct Face {
        int songId;
        bool start, unlock, price, video;
    };
    // Songs 2 to 7 are the first six rows of the default list, so rowOf finds them without
    // scrolling. Start and unlock exclude each other: song 5 with its price of 0 gets start, while
    // song 6 is locked but shows neither a price nor a video mark.
    for (const Face& f : {Face{2, true, false, false, false}, Face{3, false, true, true, false},
                          Face{4, false, true, true, false}, Face{7, false, true, false, true},
                          Face{5, true, false, false, false}, Face{6, false, true, false, false}}) {
        SongSelectItem* item = rowOf(f.songId);
        ASSERT_NE(item, nullptr) << "song " << f.songId;
        EXPECT_EQ(visible(item, "start"), f.start) << "song " << f.songId;
        EXPECT_EQ(visible(item, "unlock"), f.unlock) << "song " << f.songId;
        if (f.unlock) {
            const engine::Node* unlock = item->getChildByName("unlock");
            EXPECT_EQ(visible(unlock, "price"), f.price) << "song " << f.songId;
            EXPECT_EQ(visible(unlock, "video"), f.video) << "song " << f.songId;
            EXPECT_EQ(visible(unlock, "video_free"), f.video) << "song " << f.songId;
        }
        // The heart goes with start, so a locked song cannot be liked from its row.
        EXPECT_EQ(visible(item, "like"), f.start) << "song " << f.songId;
    }
    EXPECT_FALSE(record(6)->isAvailableForPlay());
    // Tapping it opens the unlock dialog, never a run.
    tapNode(rowOf(6)->getChildByName("unlock"));
    m_app->step(2);
    EXPECT_NE(m_app->runningScene()->getChildByName("unlock"), nullptr);
    EXPECT_FALSE(runStarted());
}

TEST_F(LevelLayerTest, BestScoreAndCrownsShowOnlyFromAScoreOfOne) {
    SongRecordModel* ode = record(2);
    // Crown thresholds are indexed from 0, so a score equal to threshold 1 has reached the first
    // two crowns and not the third. Using the exact threshold also checks that the comparison
    // includes it.
    SongRecordManager::getInstance()->saveBestScore(2, ode->getCrownScore(1));  // two crowns
    show();
    SongSelectItem* item = rowOf(2);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(visible(item, "best_score"));
    EXPECT_EQ(static_cast<engine::Label*>(item->getChildByName("best_score"))->getString(),
              "Best: " + std::to_string(ode->getCrownScore(1)));
    std::vector<std::string> crowns;
    for (int k = 0; k < 3; ++k) {
        auto* crown =
            static_cast<engine::Sprite*>(item->getChildByName("crown_" + std::to_string(k)));
        EXPECT_TRUE(crown->isVisible());
        // A played song shows three crowns whether earned or not, and only the picture differs.
        // The frame pointer is compared with the cached one, since a sprite given that frame holds
        // the same object.
        crowns.push_back(crown->getSpriteFrame() ==
                                 engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                     "song/crown_enable.png")
                             ? "on"
                             : "off");
    }
    EXPECT_EQ(crowns, (std::vector<std::string>{"on", "on", "off"}));
    SongSelectItem* unplayed = rowOf(5);  // best score 0
    ASSERT_NE(unplayed, nullptr);
    EXPECT_FALSE(visible(unplayed, "best_score"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(visible(unplayed, ("crown_" + std::to_string(k)).c_str()));
    }
}

TEST_F(LevelLayerTest, RecycledRowsShowTheirNewSong) {
    show();
    qelUITableView* list = table();
    // Scroll to the end: the rows made for the top are reused further down.
    auto* view = list->getTableView();
    // The offset runs from its negative minimum at the top of the list to 0 at the end. The stop
    // 2000 points down, ten rows of 200, passes through the middle, so cells are recycled on the
    // way and not only at the end.
    view->setContentOffset(Vec2(0, view->minContainerOffset().y + 2000));
    view->setContentOffset(Vec2(0, 0));
    m_app->step();
    const int last = shown() - 1;
    ASSERT_NE(row(last), nullptr);
    EXPECT_EQ(row(last)->getRecord(), m_page->getShownSong(last));
    // Rows are numbered from 1 while indices start at 0: with 24 songs the last index is 23 and
    // the label reads 24. A recycled row that kept its old number would fail here.
    EXPECT_EQ(row(last)->getIndexNum(), last + 1);
    EXPECT_EQ(static_cast<engine::LabelAtlas*>(row(last)->getChildByName("index"))->getString(),
              std::to_string(last + 1));
    EXPECT_EQ(row(list->m_cellCount - 1), nullptr);  // the spacer
}

TEST_F(LevelLayerTest, UnlikingInFavouritesKeepsTheRowUntilTheListIsRebuilt) {
    for (int id : {2, 5}) {
        // The flag is set on the record for the page built below, and saved as well, so that song
        // 5 is still liked after the store is reopened.
        record(id)->setIsLiked(true);
        SongRecordManager::getInstance()->saveIsLike(id, true);
    }
    GameData::getInstance()->setLevelRankType(SONG_RANK_FAVORITE);
    show();
    ASSERT_EQ(shown(), 2);
    tapNode(row(0)->getChildByName("like"));
    EXPECT_FALSE(record(2)->getIsLiked());
    // Unliking changes the record at once but not the list the page already holds, so the row does
    // not vanish under the finger.
    EXPECT_EQ(shown(), 2);
    EXPECT_NE(rowOf(2), nullptr);
    // The stored flag went to the store.
    reopenStore();
    EXPECT_FALSE(SongRecordManager::getInstance()->getRecord(2)->getIsLiked());
    EXPECT_TRUE(SongRecordManager::getInstance()->getRecord(5)->getIsLiked());
}

TEST_F(LevelLayerTest, TheHeartTogglesOnlyWithinFivePointsOfVerticalDrift) {
    show();
    for (const auto& [drift, toggles] : {std::pair{4.0f, true}, std::pair{6.0f, false}}) {
        // Taken anew in each pass, because the first one leaves the song liked. A drift of 4 flips
        // the flag, and a drift of 6 must leave it as the first pass set it.
        const bool before = record(2)->getIsLiked();
        const Vec2 at = engine::testing::TestApp::worldCenter(rowOf(2)->getChildByName("like"));
        m_app->touchDown(0, at);
        m_app->touchMove(0, at + Vec2(0, drift));
        m_app->touchUp(0, at + Vec2(0, drift));
        m_app->step(30);
        EXPECT_EQ(record(2)->getIsLiked() != before, toggles) << "drift " << drift;
    }
    // The like was counted with the host's analytics.
    EXPECT_EQ(m_host.texts("doEventByName"), std::vector<std::string>{"song_002_likes"});
}

TEST_F(LevelLayerTest, StartPlaysAPlayableSongButNotWhileTheListIsDragged) {
    show();
    // One finger drags the list while another taps start.
    m_app->touchDown(1, Vec2(200, 600));
    m_app->touchMove(1, Vec2(200, 640));
    m_app->touchMove(1, Vec2(200, 700));
    const int likesBefore = m_host.count("doEventByName");
    m_app->tap(engine::testing::TestApp::worldCenter(rowOf(2)->getChildByName("start")), 2);
    m_app->touchUp(1, Vec2(200, 700));
    m_app->step(60);
    EXPECT_FALSE(runStarted());
    EXPECT_EQ(m_host.count("doEventByName"), likesBefore);
    // The drag moved the rows, so the list is put back to its top and a frame is stepped before
    // the button's position is read again. The same tap now starts the run, which shows that only
    // the drag had stopped it.
    table()->getTableView()->setContentOffset(table()->getTableView()->minContainerOffset());
    m_app->step();
    tapNode(rowOf(2)->getChildByName("start"));
    m_app->step(2);
    EXPECT_TRUE(runStarted());
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 2);
}

TEST_F(LevelLayerTest, TwoTapsOnStartWithinOneFramePushOneRun) {
    show();
    // The number of scenes is needed because runStarted() would be true for one pushed run or for
    // two.
    const size_t scenes = m_app->director()->getSceneCount();
    const engine::Vec2 start =
        engine::testing::TestApp::worldCenter(rowOf(2)->getChildByName("start"));
    m_app->tap(start);
    m_app->tap(start);
    m_app->step(2);
    EXPECT_TRUE(runStarted());
    EXPECT_EQ(m_app->director()->getSceneCount(), scenes + 1);
}

TEST_F(LevelLayerTest, AFlingThroughTheWholeListMakesNoMoreRowsThanFitPlusOne) {
    show();
    auto* view = table()->getTableView();
    // The offset climbs from a negative value towards 0 as the finger drags upwards by 500 points
    // a pass. The limit of 100 passes keeps the test from hanging if the list stops moving, and
    // the assertion after the loop tells that case from reaching the end.
    for (int i = 0; i < 100 && view->getContentOffset().y < -0.5f; ++i) {
        m_app->touchDown(0, Vec2(360, 300));
        m_app->touchMove(0, Vec2(360, 500));
        m_app->touchMove(0, Vec2(360, 800));
        m_app->touchUp(0, Vec2(360, 800));
        m_app->step(20);
    }
    ASSERT_GE(view->getContentOffset().y, -0.5f);
    // 200-point rows in a 1126-point view: 6 fit, one more straddles.
    EXPECT_LE(view->getLiveCellCount() + view->getFreeCellCount(), 7u);
    EXPECT_NE(row(shown() - 1), nullptr);
}

TEST_F(LevelLayerTest, RowsFollowALanguageChange) {
    SongRecordManager::getInstance()->saveBestScore(2, 40);
    show();
    // The language changes while the rows are already on stage and no frame is stepped afterwards,
    // so the change itself must update the texts. The row is looked up after it, so the check does
    // not rely on the same row object surviving.
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_GERMAN);
    SongSelectItem* ode = rowOf(2);
    ASSERT_NE(ode, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(ode->getChildByName("title"))->getString(),
              "Ode an die Freude");
    EXPECT_EQ(static_cast<engine::Label*>(ode->getChildByName("best_score"))->getString(),
              "Bestwert: 40");
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);
}

TEST_F(LevelLayerTest, EveryTitleInEveryLanguageEndsShortOfTheHeart) {
    // Off stage: a row per song, re-targeted in each language as a recycled row would be.
    const std::vector<SongRecordModel*>& records = SongRecordManager::getInstance()->getRecords();
    SongSelectItem* reused = SongSelectItem::create(records.front(), 1, false);
    ASSERT_NE(reused, nullptr);
    // This row has no parent to own it, so the test holds a reference through the loops and
    // releases it at the end.
    reused->retain();
    for (int language = 0; language < kLanguageTypeCount; ++language) {
        MultiLanguageManager::getInstance()->changeLanguage(language);
        for (size_t i = 0; i < records.size(); ++i) {
            SongSelectItem* fresh = SongSelectItem::create(records[i], int(i) + 1, false);
            reused->updateRecord(records[i], int(i) + 1);
            // A title is fitted on two paths, in create() and in updateRecord(). The reused row
            // comes from the previous song, perhaps with a longer or shorter title, so a size left
            // over from that song would show up here and not in the fresh row.
            for (SongSelectItem* item : {fresh, reused}) {
                const engine::Node* title = item->getChildByName("title");
                const engine::Node* heart = item->getChildByName("like");
                EXPECT_LT(title->getBoundingBox().getMaxX(), heart->getBoundingBox().getMinX())
                    << "song " << records[i]->getID() << " in language " << language;
            }
        }
    }
    reused->release();
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);
}

TEST_F(LevelLayerTest, ATapOnARankingTabStoresItAndRebuildsTheList) {
    show();
    TabRankControl* rank = engine::testing::TestApp::findBelow<TabRankControl>(m_page, "rank");
    const engine::Size& size = rank->getContentSize();
    // The control has three segments, so the middle of its width falls in the second one.
    m_app->tap(rank->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));  // chart
    m_app->step();
    int charts = 0;
    for (SongRecordModel* r : SongRecordManager::getInstance()->getRecords()) {
        // The expected count comes from the records' own chart flags, each true adding 1, so the
        // test does not fix the number of chart songs.
        charts += r->getIsChart();
    }
    EXPECT_EQ(shown(), charts);
    // The chart list begins with songs 2 and 3, so song 3 is number 2.
    EXPECT_EQ(rowOf(3)->getIndexNum(), 2);  // numbered within the chart list
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getLevelRankType(), SONG_RANK_CHART);
}

}  // namespace
