// Action end states and durations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {
// Runs actions on a node and checks the state they leave and how many frames they take. Fixture
// puts a node into a running scene and steps one frame; a test then adds actions and steps with a
// time step it picks. The table test lets framesUntilDone count until no action is left, while the
// other tests step by hand to look at the node or a log between frames.
struct Fixture {
    engine::testing::TestApp app;
    Scene* scene = nullptr;
    Node* node = nullptr;
    Fixture() {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        app.runScene(scene);
        app.step(1);
    }
    // Steps frames of dt until the node has no action left; returns the count.
    int framesUntilDone(float dt, int limit = 10000) {
        int n = 0;
        // The limit keeps an action that never ends from hanging the test: the loop then returns
        // 10000, which fails the caller's frame count.
        while (node->getNumberOfRunningActions() > 0 && n < limit) {
            app.step(1, dt);
            ++n;
        }
        return n;
    }
};
}  // namespace

TEST(Action, EndStatesAndFrameCounts) {
    struct Case {
        std::string what;
        // A factory, not an action, so that the action is made after the case's own Fixture and
        // its app exist.
        std::function<Action*()> make;
        float dt;
        int frames;  // frames until done
        std::function<void(Node*)> check;
    };
    // Frames are the duration divided by dt, and at least one: 0.3 s at 0.1 gives 3, and 0.5 s at
    // 3.0 gives 1. Rounding in the summed time must not cost an extra frame, as in 60 steps of
    // 1/60 s.
    const std::vector<Case> cases = {
        {"MoveTo 1s", [] { return MoveTo::create(1, Vec2(30, 40)); }, 1.0f / 60, 60,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, 40)); }},
        {"MoveBy in one long frame", [] { return MoveBy::create(0.5f, Vec2(10, -5)); }, 3.0f, 1,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, -5)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.0f, 0.5f); }, 0.1f, 3,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.0f);
             EXPECT_EQ(n->getScaleY(), 0.5f);
         }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 450); }, 0.25f, 2,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 450); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, 1.0f / 30, 6,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(0.2f, 10, 20, 30); }, 0.05f, 4,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"Blink restores visibility", [] { return Blink::create(1.0f, 5); }, 0.1f, 10,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Sequence of parts",
         [] {
             // 0.5 + 0.25 + 0.25 s is 1 s, so 4 frames of 0.25. Hide takes no time and has to run
             // within the fourth frame.
             return Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f),
                                     MoveBy::create(0.25f, Vec2(0, 10)), Hide::create(), nullptr);
         },
         0.25f, 4,
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(10, 10));
             EXPECT_FALSE(n->isVisible());
         }},
        {"Spawn lasts its longest part",
         [] {
             // The move is over after 2 frames and the fade after 5, so the move must hold its end
             // position for the last three.
             return Spawn::create(MoveTo::create(0.2f, Vec2(5, 5)), FadeTo::create(0.5f, 100),
                                  nullptr);
         },
         0.1f, 5,
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(5, 5));
             EXPECT_EQ(n->getOpacity(), 100);
         }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 4); }, 0.05f, 8,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 4); }},
        {"Repeat crossed in one frame",
         [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 4); }, 1.0f, 1,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 4); }},
        {"eased move ends exactly",
         [] { return EaseBackOut::create(MoveTo::create(0.3f, Vec2(7, 9))); }, 0.1f, 3,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.node->runAction(c.make());
        EXPECT_EQ(f.framesUntilDone(c.dt), c.frames);
        c.check(f.node);
    }
}

TEST(Action, SequenceRunsInstantPartsInOrderEvenWhenCrossedInOneFrame) {
    Fixture f;
    std::vector<std::string> log;
    // The parts fall due at 0, 0.5 and 1.0 s. The step of 0.1 reaches only "a"; the step of 5.0
    // passes both other calls at once and must still run "b" before "c".
    f.node->runAction(Sequence::create(
        CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.5f),
        CallFunc::create([&] { log.push_back("b"); }), DelayTime::create(0.5f),
        CallFuncN::create([&](Node* n) { log.push_back(n == f.node ? "c" : "?"); }), nullptr));
    f.app.step(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    f.app.step(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 0u);
}

TEST(Action, RepeatForeverKeepsTimeAcrossRounds) {
    Fixture f;
    int rounds = 0;
    f.node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }), nullptr)));
    f.app.step(1, 1.0f);
    EXPECT_EQ(rounds, 4);
    // Time left over from a round counts toward the next: 2.0 s in all is 8 rounds of 0.25. If it
    // were dropped, a round would need 3 frames of 0.1 and the total would be 7.
    f.app.step(10, 0.1f);
    EXPECT_EQ(rounds, 8);
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 1u);
}

TEST(Action, RemoveSelfTakesTheNodeOffAndStopsItsOtherActions) {
    Fixture f;
    f.node->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), nullptr));
    f.node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // Keeps the node alive once the scene lets go of it, so that the checks below can read it.
    f.node->retain();
    f.app.step(3, 0.1f);
    EXPECT_EQ(f.node->getParent(), nullptr);
    EXPECT_EQ(f.scene->getChildrenCount(), 0u);
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 0u);
    // Only the test's own reference is left, so neither the scene nor a stopped action still holds
    // the node.
    EXPECT_EQ(f.node->getReferenceCount(), 1u);
    f.node->release();
}

TEST(Action, StopByTagAndStopAllFromACallback) {
    Fixture f;
    Action* move = MoveBy::create(1, Vec2(100, 0));
    move->setTag(3);
    f.node->runAction(move);
    f.node->runAction(Sequence::create(DelayTime::create(0.5f),
                                       CallFunc::create([&] { f.node->stopAllActions(); }),
                                       MoveBy::create(1, Vec2(0, 100)), nullptr));
    EXPECT_EQ(f.node->getActionByTag(3), move);
    f.app.step(1, 0.25f);
    // Stopped after 0.25 s of a move at 100 points per second, so x stays at 25. The sequence
    // stops itself from its own callback at 0.5 s, before its second move can change y.
    f.node->stopActionByTag(3);
    EXPECT_EQ(f.node->getActionByTag(3), nullptr);
    f.app.step(4, 0.25f);
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 25);
    EXPECT_FLOAT_EQ(f.node->getPositionY(), 0);
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 0u);
}
