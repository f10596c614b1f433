// The touchable sprite through real touches: press effects and when the tap
// fires, slide-off and drag cancelling, touch areas, enabling, only-once
// taps, swallowing and the factories.
#include "DialogTestSupport.h"
#include "dialogs/MySprite.h"

namespace {

using dialogs_test::DialogTest;

// Drives a MySprite with simulated fingers and reads back its colour, its scale and how often its
// callback ran. place() centres a sprite whose callback raises m_taps, while the fixture's floor
// listener raises m_belowTouches for touches that got past it; together the two counters tell a
// taken tap from a refused one. Looped tests start each pass with a fresh tap count and end it
// with the sprite gone, as a leftover would share the same spot with the next. Frames advance by
// hand, so a delayed tap fires after the test has stepped far enough.
const engine::Vec2 kCentre(360, 640);
const char* const kPicture = "img/dialog_cancel.png";  // 72 x 72

class MySpriteTest : public DialogTest {
protected:
    // A sprite of the packaged 72 x 72 picture centred on the screen.
    MySprite* place(EClickEffect effect) {
        MySprite* sprite = MySprite::create(
            kPicture,
            [this](engine::Ref* sender) {
                ++m_taps;
                m_sender = sender;
            },
            effect);
        // An ASSERT would not compile here, because it returns nothing from a function that must
        // return a sprite.
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(kCentre);
        m_scene->addChild(sprite);
        return sprite;
    }

    int m_taps = 0;
    // Held without a retain, so it is compared while the sprite is still in the scene.
    engine::Ref* m_sender = nullptr;
};

// Grey is counted with no frame between release and check. The other three must wait, even
// CLICK_EFFECT_NONE, which changes neither colour nor scale. Frames of 0.02 s bracket the 0.05 s
// delay: two make 0.04 s, too early, and the third makes 0.06 s, past it.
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
        m_taps = 0;
        MySprite* sprite = place(c.effect);
        m_app.step(1);
        m_app.touchDown(0, kCentre);
        m_app.step(6);  // the 0.05 s press animation is over
        EXPECT_EQ(sprite->getColor(), c.pressedColor);
        EXPECT_FLOAT_EQ(sprite->getScale(), c.pressedScale);
        m_app.touchUp(0, kCentre);
        if (c.effect == CLICK_EFFECT_GRAY) {
            EXPECT_EQ(m_taps, 1);  // at once, inside the release
        } else {
            EXPECT_EQ(m_taps, 0);
            m_app.step(2, 0.02f);  // 0.04 s
            EXPECT_EQ(m_taps, 0);
            m_app.step(1, 0.02f);  // 0.06 s
            EXPECT_EQ(m_taps, 1);
        }
        // The extra frames give the scale time to return and would expose a tap that fires twice.
        m_app.step(6);
        EXPECT_EQ(m_taps, 1);
        EXPECT_EQ(m_sender, sprite);
        EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
        EXPECT_EQ(m_belowTouches, 0);  // swallowed
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, SlidingOffUndoesThePressAtOnceAndCancels) {
    for (EClickEffect effect : {CLICK_EFFECT_GRAY, CLICK_EFFECT_SHRINK}) {
        SCOPED_TRACE(effect);
        m_taps = 0;
        MySprite* sprite = place(effect);
        m_app.step(1);
        m_app.touchDown(0, kCentre);
        m_app.step(6);
        // Fifty points is beyond the 36-point half width. The colour is read before another frame
        // runs, the scale after six, because the shrink may take frames to undo.
        m_app.touchMove(0, kCentre + engine::Vec2(50, 0));  // off the 72-point picture
        EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
        m_app.step(6);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
        m_app.touchMove(0, kCentre);  // coming back does not revive it
        m_app.touchUp(0, kCentre);
        // Outlasts the 0.05 s delay; without it a zero count would prove nothing for the shrink
        // effect.
        m_app.step(10);
        EXPECT_EQ(m_taps, 0);
        sprite->removeFromParent();
    }
}

// With swallowing off, swallowVertical picks the axis that cancels: y when true, x when false.
// More than 5 points along it drops the tap, so 6 cancels and 5 still fires, while 30 points along
// the other axis do no harm. With swallowing on, neither axis cancels. No drag exceeds 30 points,
// which stays inside the 36-point half width, so sliding off cannot be the cause.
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
        m_taps = 0;
        MySprite* sprite = place(CLICK_EFFECT_GRAY);
        sprite->setIsSwallowTouch(c.swallowTouch);
        sprite->setIsSwallowVertical(c.swallowVertical);
        m_app.step(1);
        m_app.touchDown(0, kCentre);
        // The drag arrives in two halves: 6 points come as 3 and 3, each under the limit, so the
        // cancel has to depend on the total distance from the touch-down.
        m_app.touchMove(0, kCentre + c.drag * 0.5f);
        m_app.touchMove(0, kCentre + c.drag);
        m_app.touchUp(0, kCentre + c.drag);
        m_app.step(4);
        EXPECT_EQ(m_taps, c.fires ? 1 : 0);
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, ASecondFingerWhilePressingIsNotTaken) {
    MySprite* sprite = place(CLICK_EFFECT_SHRINK);
    // Swallowing is off so that both fingers go on to the floor and can be counted there.
    sprite->setIsSwallowTouch(false);
    m_app.step(1);
    m_app.touchDown(0, kCentre);
    m_app.step(2);  // halfway through the shrink
    m_app.touchDown(1, kCentre);
    m_app.touchUp(1, kCentre);
    m_app.touchUp(0, kCentre);
    m_app.step(10);
    EXPECT_EQ(m_taps, 1);
    // A second press taken halfway through the shrink could leave the sprite at a part-shrunk
    // scale.
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);  // back to where it started
    EXPECT_EQ(m_belowTouches, 2);               // both fingers reached below
}

TEST_F(MySpriteTest, AnEngineCancelledTouchLeavesTheSpriteUsable) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    m_app.step(1);
    m_app.touchDown(0, kCentre);
    m_app.touchCancel(0, kCentre);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(166, 166, 166));  // not undone
    EXPECT_EQ(m_taps, 0);
    // The cancel leaves the grey in place but must still end the press, or this new touch would be
    // refused. The release of this full tap is what brings white back.
    tap(kCentre);
    EXPECT_EQ(m_taps, 1);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
}

TEST_F(MySpriteTest, SwallowingDecidesWhetherTheTouchAlsoReachesBelow) {
    MySprite* sprite = place(CLICK_EFFECT_NONE);
    m_app.step(1);
    tap(kCentre);
    // CLICK_EFFECT_NONE fires after a delay, and tap() leaves a single frame after the release, so
    // more are needed before m_taps is read.
    m_app.step(4);
    EXPECT_EQ(m_belowTouches, 0);
    sprite->setIsSwallowTouch(false);  // applies to the live listener
    tap(kCentre);
    m_app.step(4);
    EXPECT_EQ(m_belowTouches, 1);
    EXPECT_EQ(m_taps, 2);
}

TEST_F(MySpriteTest, ShowingASpriteEnablesItAgainAndHidingOneLetsTouchesThrough) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    m_app.step(1);
    sprite->setEnabled(false);
    tap(kCentre);
    EXPECT_EQ(m_taps, 0);
    EXPECT_EQ(m_belowTouches, 1);

    // Showing the sprite undoes the explicit setEnabled(false) above. Code that wants a sprite
    // visible but disabled has to disable it after showing it.
    sprite->setVisible(false);
    sprite->setVisible(true);
    EXPECT_TRUE(sprite->isEnabled());
    tap(kCentre);
    EXPECT_EQ(m_taps, 1);

    sprite->setVisible(false);
    EXPECT_FALSE(sprite->isEnabled());
    tap(kCentre);
    EXPECT_EQ(m_taps, 1);
    EXPECT_EQ(m_belowTouches, 2);
}

// The reach is the 36-point half width times the scale: 54 points at 1.5, so 53 is taken and 56 is
// not; 18 points at 0.5, so 17 is taken and 20 is not. The probes keep off the exact edge.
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
        m_taps = 0;
        // Both counters restart because each tap must raise exactly one of them.
        m_belowTouches = 0;
        MySprite* sprite = place(CLICK_EFFECT_GRAY);
        sprite->setTouchAreaSizeScale(c.scale);
        m_app.step(1);
        tap(kCentre + engine::Vec2(c.dx, 0));
        EXPECT_EQ(m_taps, c.taken ? 1 : 0);
        EXPECT_EQ(m_belowTouches, c.taken ? 0 : 1);
        sprite->removeFromParent();
    }
}

TEST_F(MySpriteTest, TouchAreaScalesEachAxisAndFollowsTheNodeScale) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    sprite->setTouchAreaSizeScale(2.0f, 0.5f);
    EXPECT_FLOAT_EQ(sprite->getTouchAreaSize().width, 144);
    EXPECT_FLOAT_EQ(sprite->getTouchAreaSize().height, 36);
    sprite->setScale(2.0f);  // the area is in the sprite's own coordinates
    m_app.step(1);
    // The 144 x 36 area covers 288 x 72 on screen at node scale 2, reaching 144 points sideways
    // and 36 up. So 140 to the side hits and 40 up misses, which leaves one tap.
    tap(kCentre + engine::Vec2(140, 0));
    tap(kCentre + engine::Vec2(0, 40));
    EXPECT_EQ(m_taps, 1);
}

TEST_F(MySpriteTest, DisablingDuringTheDelayDropsTheTap) {
    MySprite* sprite = place(CLICK_EFFECT_SHRINK);
    sprite->setIsOnlyOnceClick(true);  // a later touch then shows whether this one counted
    m_app.step(1);
    m_app.touchDown(0, kCentre);
    m_app.touchUp(0, kCentre);
    // Comes after the release but before a frame has run, so the tap is accepted and still
    // waiting.
    sprite->setEnabled(false);
    m_app.step(10);
    EXPECT_EQ(m_taps, 0);
    // The tap was accepted: it spent the only one, so the next falls through.
    sprite->setEnabled(true);
    tap(kCentre);
    // The first touch was swallowed and left this count at zero, so the one touch here is the
    // second tap.
    EXPECT_EQ(m_belowTouches, 1);
    EXPECT_EQ(m_taps, 0);
    sprite->removeFromParent();

    // Removing the sprite before the delay ends drops the tap as well.
    sprite = place(CLICK_EFFECT_SHRINK);
    m_app.step(1);
    m_app.touchDown(0, kCentre);
    m_app.touchUp(0, kCentre);
    // The pointer is not used after this, since leaving the scene may destroy the sprite.
    sprite->removeFromParent();
    m_app.step(10);
    EXPECT_EQ(m_taps, 0);
}

TEST_F(MySpriteTest, OnlyOnceRefusesTheSecondTapWhichFallsThrough) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    sprite->setIsOnlyOnceClick(true);
    m_app.step(1);
    tap(kCentre);
    tap(kCentre);
    EXPECT_EQ(m_taps, 1);
    // The first tap was swallowed, so this count comes from the refused second one.
    EXPECT_EQ(m_belowTouches, 1);
}

TEST_F(MySpriteTest, WithoutACallbackTouchesPassThrough) {
    MySprite* sprite = MySprite::create(kPicture, nullptr, CLICK_EFFECT_GRAY);
    sprite->setPosition(kCentre);
    m_scene->addChild(sprite);
    m_app.step(1);
    tap(kCentre);
    // A sprite swallows by default, so a touch seen on the floor means this one did not claim it.
    EXPECT_EQ(m_belowTouches, 1);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
}

TEST_F(MySpriteTest, ListenerLeavesWithTheStageAndComesBackOnReentry) {
    MySprite* sprite = place(CLICK_EFFECT_GRAY);
    // Keeps the sprite alive while it has no parent. The matching release comes after it is added
    // again, when the scene holds its own reference.
    sprite->retain();
    m_app.step(1);
    sprite->removeFromParent();
    tap(kCentre);
    EXPECT_EQ(m_taps, 0);
    m_scene->addChild(sprite);
    sprite->release();
    // No frame runs between re-adding the sprite and this touch, so the listener must be live as
    // soon as the sprite enters the scene.
    tap(kCentre);
    EXPECT_EQ(m_taps, 1);
}

// Covers both moments a callback can run: inside the release for grey, and after the delay for
// shrink. The count lives in a local variable because the sprite may be destroyed by its own
// callback and cannot be asked afterwards.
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
        m_scene->addChild(sprite);
        m_app.step(1);
        tap(kCentre);
        m_app.step(10);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(m_scene->getChildrenCount(), 1u);  // only the floor is left
    }
}

// qel_CreateMySprite takes either a picture file or the name of a loaded sprite frame, and the
// sprite's name becomes the string passed in. An empty string, or one that matches neither, gives
// null, as do the two direct factories for a missing picture or frame.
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
    EXPECT_FLOAT_EQ(file->getTouchAreaSize().width, 72);
    EXPECT_EQ(file->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // It swallows the touches it takes: none reaches the listener below.
    file->setPosition(kCentre);
    m_scene->addChild(file);
    m_app.step(1);
    tap(kCentre);
    EXPECT_EQ(m_belowTouches, 0);

    MySprite* frame = qel_CreateMySprite(
        "bg_white.9.png", [](engine::Ref*) {}, CLICK_EFFECT_GRAY);
    ASSERT_NE(frame, nullptr);  // a frame of the loaded home sheet
    EXPECT_EQ(frame->getName(), "bg_white.9.png");
    EXPECT_FLOAT_EQ(frame->getTouchAreaSize().width, frame->getContentSize().width);
    // Without this the width comparison above would also pass if both sizes were zero.
    EXPECT_GT(frame->getContentSize().width, 0);
}

}  // namespace
