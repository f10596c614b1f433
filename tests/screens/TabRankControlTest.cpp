// The ranking tabs: which pieces each choice shows, and which touches count
// as a tap on a segment.
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "screens/TabRankControl.h"

namespace {

using engine::Vec2;

// These tests put a TabRankControl on a running scene and check which of its pieces are visible
// for each ranking type and which touches select a segment. Touch points are given as fractions of
// the control's width, so 0.1, 0.5 and 0.9 fall in the left, centre and right thirds whatever its
// size. Selections reach m_selected through the callback, and the click sounds recorded by the
// host show whether a touch was accepted. The show helper must run first, since the other helpers
// read the control it stores.
class TabRankControlTest : public ScreenFixture {
protected:
    // A control of `type` on a scene, reporting its taps into `selected`.
    TabRankControl* show(SONG_RANK_TYPE type) {
        // Each call builds a new scene and control, so a test may call this in a loop, and
        // m_control then refers to the latest one.
        auto* scene = engine::Scene::create();
        m_control = TabRankControl::create(type);
        EXPECT_NE(m_control, nullptr);
        m_control->setPosition(360, 640);
        m_control->setTabRankSelectCallback(
            [this](engine::Ref*, SONG_RANK_TYPE t) { m_selected.push_back(t); });
        scene->addChild(m_control);
        m_app->runScene(scene);
        m_app->step();
        return m_control;
    }
    // A world point at a fraction of the control's width, mid-height.
    Vec2 at(float fraction) const {
        const engine::Size& size = m_control->getContentSize();
        return m_control->convertToWorldSpace(Vec2(size.width * fraction, size.height / 2));
    }
    bool shown(const char* frame) const {
        // A piece that is hidden and one that was never added both count as not shown.
        for (engine::Node* child : m_control->getChildren()) {
            if (child->getName() == frame && child->isVisible()) {
                return true;
            }
        }
        return false;
    }
    // Visible highlight, select bar and splits, in segment order.
    std::vector<bool> pieces() const {
        const engine::Node* leftSplit = m_control->getChildByName("left_split");
        const engine::Node* rightSplit = m_control->getChildByName("right_split");
        return {shown("rank/left.png"),   shown("rank/left_select.png"),
                shown("rank/center.png"), shown("rank/center_select.png"),
                shown("rank/right.png"),  shown("rank/right_select.png"),
                leftSplit->isVisible(),   rightSplit->isVisible()};
    }

    TabRankControl* m_control = nullptr;
    std::vector<SONG_RANK_TYPE> m_selected;
};

TEST_F(TabRankControlTest, EachTypeShowsItsSegmentAndTheSplitBetweenTheOthers) {
    // The values follow the order of pieces(): highlight and bar for left, centre and right, then
    // the left and right splits. With songs chosen, the first two are on and only the right split
    // remains, as it parts the two unchosen segments. With the chart chosen, both splits touch it
    // and are hidden.
    const std::vector<std::pair<SONG_RANK_TYPE, std::vector<bool>>> cases = {
        {SONG_RANK_SONGS, {true, true, false, false, false, false, false, true}},
        {SONG_RANK_CHART, {false, false, true, true, false, false, false, false}},
        {SONG_RANK_FAVORITE, {false, false, false, false, true, true, true, false}},
    };
    for (const auto& [type, expected] : cases) {
        show(type);
        EXPECT_EQ(pieces(), expected) << "type " << type;
        for (const char* caption : {"rank_songs", "rank_chart", "rank_favorite"}) {
            EXPECT_TRUE(m_control->getChildByName(caption)->isVisible());
        }
    }
}

TEST_F(TabRankControlTest, AnUnknownTypeIsOnlyStored) {
    show(SONG_RANK_CHART);
    const std::vector<bool> before = pieces();
    // The value 7 matches no segment. The control keeps the number, but its pictures stay as they
    // were for the chart.
    m_control->updateRankType(static_cast<SONG_RANK_TYPE>(7));
    EXPECT_EQ(m_control->getRankType(), 7);
    EXPECT_EQ(pieces(), before);
}

TEST_F(TabRankControlTest, TapOnASegmentSelectsItAndTheSelectedOneStillReports) {
    show(SONG_RANK_SONGS);
    m_app->tap(at(0.9f));
    EXPECT_EQ(m_control->getRankType(), SONG_RANK_FAVORITE);
    EXPECT_TRUE(shown("rank/right.png"));
    // Counting from here isolates the second tap, which changes no selection yet must still click
    // and report.
    const int clicksBefore = clicks();
    m_app->tap(at(0.95f));  // the segment already chosen
    EXPECT_EQ(m_selected, (std::vector<SONG_RANK_TYPE>{SONG_RANK_FAVORITE, SONG_RANK_FAVORITE}));
    EXPECT_EQ(clicks(), clicksBefore + 1);
}

TEST_F(TabRankControlTest, ATouchThatCrossesIntoAnotherThirdOrLeavesSelectsNothing) {
    show(SONG_RANK_CHART);
    const int clicksBefore = clicks();
    // The chart is selected at the start, so a wrongly accepted touch on the left or right third
    // would change the type as well as add a report.
    m_app->touchDown(0, at(0.1f));
    m_app->touchMove(0, at(0.5f));
    m_app->touchUp(0, at(0.1f));  // back where it began: still cancelled
    m_app->touchDown(0, at(0.9f));
    // The offset of 200 leaves the control vertically while staying in the same third, which
    // cancels the touch just as a change of third does.
    m_app->touchMove(0, at(0.9f) + Vec2(0, 200));
    m_app->touchUp(0, at(0.9f) + Vec2(0, 200));
    m_app->tap(at(0.5f) + Vec2(0, 200));  // outside: not claimed
    EXPECT_EQ(m_control->getRankType(), SONG_RANK_CHART);
    EXPECT_TRUE(m_selected.empty());
    EXPECT_EQ(clicks(), clicksBefore);
}

TEST_F(TabRankControlTest, CaptionsStayInsideTheirSegmentsInEveryLanguage) {
    show(SONG_RANK_SONGS);
    for (int language = 0; language < kLanguageTypeCount; ++language) {
        MultiLanguageManager::getInstance()->changeLanguage(language);
        for (const auto& [caption, segment] :
             {std::pair{"rank_songs", "rank/left.png"}, std::pair{"rank_chart", "rank/center.png"},
              std::pair{"rank_favorite", "rank/right.png"}}) {
            const engine::Node* label = m_control->getChildByName(caption);
            ASSERT_NE(label, nullptr) << caption;
            // The bounding box includes the label's scale, so a caption shrunk to fit is measured
            // at its drawn width. The 16 is the total margin, left and right together.
            EXPECT_LE(label->getBoundingBox().size.width,
                      m_control->getChildByName(segment)->getContentSize().width - 16)
                << caption << " in language " << language;
        }
    }
    // The language manager is a singleton that TearDown does not destroy, so the language is set
    // back for whatever runs next.
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);
}

}  // namespace
