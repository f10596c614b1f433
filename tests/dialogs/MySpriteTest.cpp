// The touchable sprite through real touches: press effects and when the tap
// fires, slide-off and drag cancelling, touch areas, enabling, only-once
// taps, swallowing and the factories.
#include "DialogTestSupport.h"
#include "dialogs/MySprite.h"

namespace {

using dialogs_test::DialogTest;

const engine::Vec2 kCentre(360, 640);
const char* const kPicture = "img/dialog_cancel.png";  // 72 x 72

class MySpriteTest : public DialogTest {
protected:
    // A sprite of the packaged 72 x 72 picture centred on the screen.
    MySprite* place(EClickEffect effect) {
        MySprite* sprite = MySprite::create(
            kPicture,
            [this](engine::Ref* sender) {
                ++taps_;
                sender_ = sender;
            },
            effect);
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(kCentre);
        scene_->addChild(sprite);
        return sprite;
    }

    int taps_ = 0;
    engine::Ref* sender_ = nullptr;
};

TEST_F(MySpriteTest, GreyFiresOnReleaseTheOthers0_05sLater) {
    struct Case {
        EClickEffect effect;
        engine::Color3B pressedColor;
        float pressedScale;
    };
    const Case cases[] = {
        {CLICK_EFFECT_GRAY, engine::Color3B(166, 166, 166), 1.0f},
        {CLICK_EFFECT_NONE, engine::Color3B::WHITE, 1.0f},
        {CLICK_EFFECT_SHRINK, engine::Color3B::WHITE, 0.95f},
        {CLICK_EFFECT_GROW, engine::Color3B::WHITE, 1.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        taps_ = 0;
        MySprite* sprite = place(c.effect);
        app_.step(1);
        app_.touchDown(0, kCentre);
        app_.step(6);  // the 0.05 s press animation is over
        EXPECT_EQ(sprite->getColor(), c.pressedColor);
        EXPECT_FLOAT_EQ(sprite->getScale(), c.pressedScale);
        app_.touchUp(0, kCentre);
        if (c.effect == CLICK_EFFECT_GRAY) {
            EXPECT_EQ(taps_, 1);  // at once, inside the release
        } else {
            EXPECT_EQ(taps_, 0);
            app_.step(2, 0.02f);  // 0.04 s
            EXPECT_EQ(taps_, 0);
            app_.step(1, 0.02f);  // 0.06 s
            EXPECT_EQ(taps_, 1);
        }
        app_.step(6);
        EXPECT_EQ(taps_, 1);
        EXPECT_EQ(sender_, sprite);
        EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
        EXPECT_EQ(belowTouches_, 0);  // swallowed
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, SlidingOffUndoesThePressAtOnceAndCancels) {
    for (EClickEffect effect : {CLICK_EFFECT_GRAY, CLICK_EFFECT_SHRINK}) {
        SCOPED_TRACE(effect);
        taps_ = 0;
        MySprite* sprite = place(effect);
        app_.step(1);
        app_.touchDown(0, kCentre);
        app_.step(6);
        app_.touchMove(0, kCentre + engine::Vec2(50, 0));  // off the 72-point picture
        EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
        app_.step(6);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
        app_.touchMove(0, kCentre);  // coming back does not revive it
        app_.touchUp(0, kCentre);
        app_.step(10);
        EXPECT_EQ(taps_, 0);
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, DragsAlongTheScrollingAxisCancelWhenTouchesPassThrough) {
    struct Case {
        bool swallowTouch;
        bool swallowVertical;
        engine::Vec2 drag;
        bool fires;
    };
    const Case cases[] = {
        {false, true, {0, 6}, false},  {false, true, {0, -6}, false}, {false, true, {0, 5}, true},
        {false, true, {30, 0}, true},  {false, false, {6, 0}, false}, {false, false, {-5, 0}, true},
        {false, false, {0, 30}, true}, {true, true, {0, 30}, true},   {true, false, {30, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swallowTouch << c.swallowVertical << " drag "
                                        << c.drag.x << "," << c.drag.y);
        taps_ = 0;
        MySprite* sprite = place(CLICK_EFFECT_GRAY);
        sprite->setIsSwallowTouch(c.swallowTouch);
        sprite->setIsSwallowVertical(c.swallowVertical);
        app_.step(1);
        app_.touchDown(0, kCentre);
        app_.touchMove(0, kCentre + c.drag * 0.5f);
        app_.touchMove(0, kCentre + c.drag);
        app_.touchUp(0, kCentre + c.drag);
        app_.step(4);
        EXPECT_EQ(taps_, c.fires ? 1 : 0);
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, ASecondFingerWhilePressingIsNotTaken) {
    MySprite* sprite = place(CLICK_EFFECT_SHRINK);
    sprite->setIsSwallowTouch(false);
    app_.step(1);
    app_.touchDown(0, kCentre);
    app_.step(2);  // halfway through the shrink
    app_.touchDown(1, kCentre);
    app_.touchUp(1, kCentre);
    app_.touchUp(0, kCentre);
    app_.step(10);
    EXPECT_EQ(taps_, 1);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);  // back to where it started
    EXPECT_EQ(belowTouches_, 2);                // both fingers reached below
}

TEST_F(MySpriteTest, AnEngineCancelledTouchLeavesTheSpriteUsable) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    app_.step(1);
    app_.touchDown(0, kCentre);
    app_.touchCancel(0, kCentre);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(166, 166, 166));  // not undone
    EXPECT_EQ(taps_, 0);
    tap(kCentre);
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
}

TEST_F(MySpriteTest, SwallowingDecidesWhetherTheTouchAlsoReachesBelow) {
    MySprite* sprite = place(CLICK_EFFECT_NONE);
    app_.step(1);
    tap(kCentre);
    app_.step(4);
    EXPECT_EQ(belowTouches_, 0);
    sprite->setIsSwallowTouch(false);  // applies to the live listener
    tap(kCentre);
    app_.step(4);
    EXPECT_EQ(belowTouches_, 1);
    EXPECT_EQ(taps_, 2);
}

TEST_F(MySpriteTest, ShowingASpriteEnablesItAgainAndHidingOneLetsTouchesThrough) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    app_.step(1);
    sprite->setEnabled(false);
    tap(kCentre);
    EXPECT_EQ(taps_, 0);
    EXPECT_EQ(belowTouches_, 1);

    sprite->setVisible(false);
    sprite->setVisible(true);
    EXPECT_TRUE(sprite->isEnabled());
    tap(kCentre);
    EXPECT_EQ(taps_, 1);

    sprite->setVisible(false);
    EXPECT_FALSE(sprite->isEnabled());
    tap(kCentre);
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(belowTouches_, 2);
}

TEST_F(MySpriteTest, TouchAreaScalesAroundThePicture) {
    struct Case {
        float scale;
        float dx;  // from the centre; the picture is 72 wide, half = 36
        bool taken;
    };
    const Case cases[] = {
        {1.0f, 35, true},  {1.0f, 38, false},  {1.5f, 53, true},  // 36 + 18 - 1
        {1.5f, -53, true}, {1.5f, 56, false},  {0.5f, 17, true},  // 18 - 1
        {0.5f, 20, false}, {0.5f, -30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " at " << c.dx);
        taps_ = 0;
        belowTouches_ = 0;
        MySprite* sprite = place(CLICK_EFFECT_GRAY);
        sprite->setTouchAreaSizeScale(c.scale);
        app_.step(1);
        tap(kCentre + engine::Vec2(c.dx, 0));
        EXPECT_EQ(taps_, c.taken ? 1 : 0);
        EXPECT_EQ(belowTouches_, c.taken ? 0 : 1);
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, TouchAreaScalesEachAxisAndFollowsTheNodeScale) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    sprite->setTouchAreaSizeScale(2.0f, 0.5f);
    EXPECT_FLOAT_EQ(sprite->getTouchAreaSize().width, 144);
    EXPECT_FLOAT_EQ(sprite->getTouchAreaSize().height, 36);
    sprite->setScale(2.0f);  // the area is in the sprite's own coordinates
    app_.step(1);
    tap(kCentre + engine::Vec2(140, 0));
    tap(kCentre + engine::Vec2(0, 40));
    EXPECT_EQ(taps_, 1);
}

TEST_F(MySpriteTest, DisablingDuringTheDelayDropsTheTap) {
    MySprite* sprite = place(CLICK_EFFECT_SHRINK);
    app_.step(1);
    app_.touchDown(0, kCentre);
    app_.touchUp(0, kCentre);
    sprite->setEnabled(false);
    app_.step(10);
    EXPECT_EQ(taps_, 0);
    EXPECT_EQ(sprite->getClickCount(), 1);  // the tap was accepted

    // Removing the sprite before the delay ends drops the tap as well.
    sprite->setEnabled(true);
    app_.touchDown(0, kCentre);
    app_.touchUp(0, kCentre);
    sprite->removeFromParent();
    app_.step(10);
    EXPECT_EQ(taps_, 0);
}

TEST_F(MySpriteTest, OnlyOnceRefusesTheSecondTapWhichFallsThrough) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    sprite->setIsOnlyOnceClick(true);
    app_.step(1);
    tap(kCentre);
    tap(kCentre);
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(belowTouches_, 1);
}

TEST_F(MySpriteTest, WithoutACallbackTouchesPassThrough) {
    MySprite* sprite = MySprite::create(kPicture, nullptr, CLICK_EFFECT_GRAY);
    sprite->setPosition(kCentre);
    scene_->addChild(sprite);
    app_.step(1);
    tap(kCentre);
    EXPECT_EQ(belowTouches_, 1);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
}

TEST_F(MySpriteTest, ListenerLeavesWithTheStageAndComesBackOnReentry) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    sprite->retain();
    app_.step(1);
    sprite->removeFromParent();
    tap(kCentre);
    EXPECT_EQ(taps_, 0);
    scene_->addChild(sprite);
    sprite->release();
    tap(kCentre);
    EXPECT_EQ(taps_, 1);
}

TEST_F(MySpriteTest, ACallbackMayRemoveItsOwnSprite) {
    for (EClickEffect effect : {CLICK_EFFECT_GRAY, CLICK_EFFECT_SHRINK}) {
        int calls = 0;
        MySprite* sprite = MySprite::create(
            kPicture,
            [&calls](engine::Ref* sender) {
                ++calls;
                static_cast<engine::Node*>(sender)->removeFromParent();
            },
            effect);
        sprite->setPosition(kCentre);
        scene_->addChild(sprite);
        app_.step(1);
        tap(kCentre);
        app_.step(10);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(scene_->getChildrenCount(), 1u);  // only the floor is left
    }
}

TEST_F(MySpriteTest, FactoriesRefuseMissingPicturesAndNameTheSprite) {
    EXPECT_EQ(MySprite::create(
                  "img/no_such_picture.png", [](engine::Ref*) {}, CLICK_EFFECT_NONE),
              nullptr);
    EXPECT_EQ(MySprite::createWithSpriteFrameName(
                  "no_such_frame.png", [](engine::Ref*) {}, CLICK_EFFECT_NONE),
              nullptr);
    EXPECT_EQ(qel_CreateMySprite(
                  "", [](engine::Ref*) {}, CLICK_EFFECT_NONE),
              nullptr);
    EXPECT_EQ(qel_CreateMySprite(
                  "no_such_frame.png", [](engine::Ref*) {}, CLICK_EFFECT_NONE),
              nullptr);

    MySprite* file = qel_CreateMySprite(
        kPicture, [](engine::Ref*) {}, CLICK_EFFECT_SHRINK);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getName(), kPicture);
    EXPECT_EQ(file->getClickEffect(), CLICK_EFFECT_SHRINK);
    EXPECT_TRUE(file->isEnabled());
    EXPECT_TRUE(file->getIsSwallowTouch());
    EXPECT_FLOAT_EQ(file->getTouchAreaSize().width, 72);
    EXPECT_EQ(file->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    MySprite* frame = qel_CreateMySprite(
        "bg_white.9.png", [](engine::Ref*) {}, CLICK_EFFECT_GRAY);
    ASSERT_NE(frame, nullptr);  // a frame of the loaded home sheet
    EXPECT_EQ(frame->getName(), "bg_white.9.png");
    EXPECT_FLOAT_EQ(frame->getTouchAreaSize().width, frame->getContentSize().width);
    EXPECT_GT(frame->getContentSize().width, 0);
}

}  // namespace
