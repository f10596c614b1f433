// The heart toggle: its frames, a tap within its enlarged hit area, a drag
// that cancels, and touches left to the listeners below it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "screens/LikeButton.h"

namespace {

class LikeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/game.plist");
        ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kLiked), nullptr)
            << "the packaged sheet img/game.plist is missing";
        scene_ = engine::Scene::create();
        auto* floor = engine::Layer::create();
        scene_->addChild(floor, -100);
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++belowTouches_;
            return true;
        };
        app_.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, floor);
        button_ = LikeButton::create(false, kLiked, kNotLiked);
        ASSERT_NE(button_, nullptr);
        button_->setPosition(360, 640);
        button_->setIsLikeUpdateCallback(
            [this](LikeButton*, bool liked) { reports_.push_back(liked); });
        scene_->addChild(button_);
        app_.runScene(scene_);
        app_.step(1);
    }
    engine::Vec2 centre() const { return engine::Vec2(360, 640); }
    // The frame name the button shows now.
    bool showsLiked() const {
        return button_->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kLiked);
    }

    static constexpr const char* kLiked = "over/like_enable.png";
    static constexpr const char* kNotLiked = "over/like_disable.png";
    engine::testing::TestApp app_{360, 640, 720, 1280};
    engine::Scene* scene_ = nullptr;
    LikeButton* button_ = nullptr;
    std::vector<bool> reports_;
    int belowTouches_ = 0;
};

TEST_F(LikeButtonTest, TapsToggleTheHeartAndReportIt) {
    EXPECT_FALSE(showsLiked());
    app_.tap(centre());
    EXPECT_TRUE(button_->getIsLike());
    EXPECT_TRUE(showsLiked());
    app_.tap(centre());
    EXPECT_FALSE(showsLiked());
    EXPECT_EQ(reports_, (std::vector<bool>{true, false}));
    EXPECT_EQ(belowTouches_, 2);  // the heart does not swallow
}

TEST_F(LikeButtonTest, HitAreaReachesHalfTheButtonBeyondEachEdge) {
    const engine::Size size = button_->getContentSize();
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
        const bool before = button_->getIsLike();
        app_.tap(centre() + engine::Vec2(c.dx, c.dy));
        EXPECT_EQ(button_->getIsLike() != before, c.toggles) << c.dx << "," << c.dy;
    }
}

TEST_F(LikeButtonTest, VerticalDragOfMoreThanFivePointsCancelsTheTap) {
    app_.touchDown(1, centre());
    app_.touchMove(1, centre() + engine::Vec2(0, 4));
    app_.touchUp(1, centre() + engine::Vec2(0, 4));
    EXPECT_TRUE(button_->getIsLike());
    app_.touchDown(2, centre());
    app_.touchMove(2, centre() + engine::Vec2(0, 6));
    app_.touchMove(2, centre());  // coming back does not restore it
    app_.touchUp(2, centre());
    EXPECT_TRUE(button_->getIsLike());
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(LikeButtonTest, HiddenOrRemovedButtonTakesNoTouch) {
    button_->setVisible(false);
    app_.tap(centre());
    EXPECT_FALSE(button_->getIsLike());
    button_->setVisible(true);
    button_->retain();
    button_->removeFromParent();
    app_.tap(centre());
    EXPECT_FALSE(button_->getIsLike());
    button_->release();
}

TEST_F(LikeButtonTest, MissingFrameGivesNoButton) {
    EXPECT_EQ(LikeButton::create(true, "over/no_such_heart.png", kNotLiked), nullptr);
}

}  // namespace
