// The heart toggle: its frames, a tap within its enlarged hit area, a drag
// that cancels, and touches left to the listeners below it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "screens/LikeButton.h"

namespace {

// These tests drive a LikeButton through simulated touches and check its frame, its stored state
// and the values its callback reports. The fixture loads the sprite sheet first, because creating
// the button fails without its frames, then places the button over a low layer whose listener
// counts the touches that reach it. A tap thus leaves up to three traces to compare: the shown
// frame, an entry in m_reports and a step of m_belowTouches.
class LikeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/game.plist");
        ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kLiked), nullptr)
            << "the packaged sheet img/game.plist is missing";
        m_scene = engine::Scene::create();
        auto* floor = engine::Layer::create();
        // Scene graph priority follows drawing order, so at -100 the floor's listener is asked
        // after the heart's. It counts a touch only if the heart has let it through.
        m_scene->addChild(floor, -100);
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++m_belowTouches;
            return true;
        };
        m_app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below,
                                                                                       floor);
        m_button = LikeButton::create(false, kLiked, kNotLiked);
        ASSERT_NE(m_button, nullptr);
        m_button->setPosition(360, 640);
        m_button->setIsLikeUpdateCallback(
            [this](LikeButton*, bool liked) { m_reports.push_back(liked); });
        m_scene->addChild(m_button);
        m_app.runScene(m_scene);
        m_app.step(1);
    }
    engine::Vec2 centre() const { return engine::Vec2(360, 640); }
    // The frame name the button shows now.
    bool showsLiked() const {
        // The cache hands out one shared frame object per name, so comparing pointers is enough to
        // tell which picture is shown.
        return m_button->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kLiked);
    }

    static constexpr const char* kLiked = "over/like_enable.png";
    static constexpr const char* kNotLiked = "over/like_disable.png";
    engine::testing::TestApp m_app{360, 640, 720, 1280};
    engine::Scene* m_scene = nullptr;
    LikeButton* m_button = nullptr;
    std::vector<bool> m_reports;
    int m_belowTouches = 0;
};

TEST_F(LikeButtonTest, TapsToggleTheHeartAndReportIt) {
    EXPECT_FALSE(showsLiked());
    m_app.tap(centre());
    EXPECT_TRUE(m_button->getIsLike());
    EXPECT_TRUE(showsLiked());
    m_app.tap(centre());
    EXPECT_FALSE(showsLiked());
    EXPECT_EQ(m_reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_belowTouches, 2);  // the heart does not swallow
}

TEST_F(LikeButtonTest, HitAreaReachesHalfTheButtonBeyondEachEdge) {
    const engine::Size size = m_button->getContentSize();
    const struct {
        float dx, dy;
        bool toggles;
    } cases[] = {
        {size.width * 0.95f, 0, true},  // inside the grown area
        {0, -size.height * 0.95f, true},
        {size.width * 1.05f, 0, false},  // just outside it
        {0, size.height * 1.05f, false},
    };
    for (const auto& c : cases) {
        // A hit flips the state and leaves it flipped for the next case, so the check is for a
        // change, not for a fixed value.
        const bool before = m_button->getIsLike();
        m_app.tap(centre() + engine::Vec2(c.dx, c.dy));
        EXPECT_EQ(m_button->getIsLike() != before, c.toggles) << c.dx << "," << c.dy;
    }
}

TEST_F(LikeButtonTest, VerticalDragOfMoreThanFivePointsCancelsTheTap) {
    m_app.touchDown(1, centre());
    m_app.touchMove(1, centre() + engine::Vec2(0, 4));
    m_app.touchUp(1, centre() + engine::Vec2(0, 4));
    EXPECT_TRUE(m_button->getIsLike());
    m_app.touchDown(2, centre());
    m_app.touchMove(2, centre() + engine::Vec2(0, 6));
    m_app.touchMove(2, centre());  // coming back does not restore it
    m_app.touchUp(2, centre());
    EXPECT_TRUE(m_button->getIsLike());
    EXPECT_EQ(m_reports.size(), 1u);
}

TEST_F(LikeButtonTest, HiddenOrRemovedButtonTakesNoTouch) {
    m_button->setVisible(false);
    m_app.tap(centre());
    EXPECT_FALSE(m_button->getIsLike());
    m_button->setVisible(true);
    // The parent's reference goes with removeFromParent, so this one keeps the button alive for
    // the state check after the tap.
    m_button->retain();
    m_button->removeFromParent();
    m_app.tap(centre());
    EXPECT_FALSE(m_button->getIsLike());
    m_button->release();
}

TEST_F(LikeButtonTest, MissingFrameGivesNoButton) {
    EXPECT_EQ(LikeButton::create(true, "over/no_such_heart.png", kNotLiked), nullptr);
}

}  // namespace
