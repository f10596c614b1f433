// Touch claiming, swallowing and priority; keys; listeners changed during dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// A scene with named, overlapping 100x100 nodes at the origin, each with a
// touch listener that logs "<name> <phase>" and claims when told to.
struct TouchFixture {
    // Built before the constructor body runs, so the scene below is created with the test app
    // already in place.
    engine::testing::TestApp app;
    // A plain pointer: the fixture neither retains nor releases the scene.
    Scene* scene = nullptr;
    std::vector<std::string> log;

    TouchFixture() {
        scene = Scene::create();
        app.runScene(scene);
        // One frame puts the scene on stage. Nodes added to it afterwards enter at once, which is
        // why the tests can add nodes and send touches without stepping again.
        app.step(1);
    }

    // Hangs a logging listener on the node. The callbacks keep a pointer to the fixture, so it
    // must stay in place for as long as touches are sent. The value of claim decides whether the
    // later phases follow: a listener that returns false from began gets no moved, ended or
    // cancelled for that touch. The returned pointer is for tests that remove the listener
    // themselves.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim,
                                       bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name is copied into the callback because the reference parameter is gone by the time a
        // touch arrives. Only this phase logs the touch id; the later phases of two fingers read
        // alike in the log.
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + " began " + std::to_string(t->getID()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                              node);
        return l;
    }

    // Boxes are never moved, so nested and sibling ones cover the same area. A touch anywhere from
    // (1,1) to (50,50) therefore hits all of them, and only order and claiming decide who logs it.
    Node* box(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100, 100));
        parent->addChild(n, z);
        return n;
    }
};

}  // namespace

// The bottom listener claims and swallows in each case; only the top one varies. Claim with
// swallow keeps the whole touch from the bottom, its end included. Claim without swallow lets both
// follow it, in the same order for began and ended. Swallow without claim has no effect: the
// bottom hears the touch, and the top gets no end.
TEST(Events, TopmostDrawnNodeHearsFirstAndSwallowingStopsTheRest) {
    struct Case {
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {true, true, {"top began 0", "top ended"}},
        {true, false, {"top began 0", "bottom began 0", "top ended", "bottom ended"}},
        {false, true, {"top began 0", "bottom began 0", "bottom ended"}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case gives an empty log and leaves no listener of the previous
        // case behind.
        TouchFixture f;
        // "bottom" is drawn first (z 0), "top" later: z 1 under the same parent.
        Node* bottom = f.box(f.scene, "bottom", 0);
        Node* top = f.box(f.scene, "top", 1);
        // The bottom listener is registered first, so hearing the top one first cannot come from
        // registration order.
        f.listen(bottom, "bottom", true, true);
        f.listen(top, "top", c.topClaims, c.topSwallows);
        f.app.touchDown(0, Vec2(50, 50));
        f.app.touchUp(0, Vec2(50, 50));
        EXPECT_EQ(f.log, c.expected);
    }
}

// The nodes are drawn as behind, parent, child, sibling, and the touch is offered in exactly the
// reverse order. No listener claims, so the touch passes through all four and the log shows the
// full order.
TEST(Events, DrawOrderCountsChildrenAndNegativeZ) {
    TouchFixture f;
    Node* parent = f.box(f.scene, "parent");
    Node* behind = f.box(parent, "behind", -1);  // drawn before its parent
    Node* child = f.box(parent, "child", 0);     // drawn after its parent
    Node* sibling = f.box(f.scene, "sibling");   // drawn after the whole parent subtree
    // Only the first element spells out std::pair; the braced ones after it take the type deduced
    // from it. The registration order differs from both the draw order and its reverse.
    for (auto [node, name] : {std::pair{parent, "parent"},
                              {behind, "behind"},
                              {child, "child"},
                              {sibling, "sibling"}}) {
        f.listen(node, name, false, false);
    }
    f.app.touchDown(0, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sibling began 0", "child began 0", "parent began 0",
                                               "behind began 0"}));
}

// Negative fixed priorities come before the scene graph and positive ones after it, with lower
// numbers first: -10, -5, the node, then 5. The listeners are added in another order on purpose.
TEST(Events, FixedPrioritiesWrapTheSceneGraph) {
    TouchFixture f;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        // Returning false lets the touch travel on to the next listener, so that each one can log.
        // name is copied since it ends with the helper call, while the fixture outlives the
        // callback and is held by reference.
        l->onTouchBegan = [&f, name](Touch*, Event*) {
            f.log.push_back(name);
            return false;
        };
        d->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("after", 5);
    fixed("before", -5);
    fixed("first", -10);
    f.listen(f.box(f.scene, "node"), "node", false, false);
    f.app.touchDown(0, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"first", "before", "node began 0", "after"}));
}

// One listener claims two fingers at once. The end of touch 1 must leave touch 2 claimed,
// otherwise the cancel of touch 2 would log nothing. The last two calls add no line, because touch
// 2 has already been cancelled and touch 9 never began.
TEST(Events, SeveralTouchesAreTrackedByIdAndCancelReachesTheClaimer) {
    TouchFixture f;
    Node* a = f.box(f.scene, "a");
    f.listen(a, "a", true, true);
    f.app.touchDown(1, Vec2(10, 10));
    f.app.touchDown(2, Vec2(20, 20));
    f.app.touchMove(2, Vec2(25, 25));
    f.app.touchUp(1, Vec2(10, 10));
    f.app.touchCancel(2, Vec2(25, 25));
    f.app.touchUp(2, Vec2(25, 25));  // already over: nothing
    f.app.touchMove(9, Vec2(0, 0));  // never began: nothing
    EXPECT_EQ(f.log, (std::vector<std::string>{"a began 1", "a began 2", "a moved", "a ended",
                                               "a cancelled"}));
}

// Being on stage is what counts, not being visible: the invisible node hears both touches, while
// the node without a parent hears only the one sent after it joins the scene.
TEST(Events, ListenersOfNodesOffStageArePausedVisibilityIsNotChecked) {
    TouchFixture f;
    Node* hidden = f.box(f.scene, "hidden");
    hidden->setVisible(false);
    f.listen(hidden, "hidden", false, false);
    Node* offStage = Node::create();
    // Holds the node while it has no parent, whatever the autorelease pool does. The release at
    // the end of the test gives this reference back.
    offStage->retain();
    f.listen(offStage, "off", false, false);
    f.app.touchDown(0, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"hidden began 0"}));
    f.log.clear();
    // Joining the running scene is enough to wake the listener added earlier; it is not registered
    // again. With z 5 the node is drawn after the hidden one at 0, so it hears the touch first.
    f.scene->addChild(offStage, 5);
    // A new id is used because touch 0 has not been lifted.
    f.app.touchDown(1, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"off began 1", "hidden began 1"}));
    offStage->release();
}

TEST(Events, RemovingAndAddingListenersDuringDispatchIsSafe) {
    TouchFixture f;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    Node* lower = f.box(f.scene, "lower", 0);
    Node* upper = f.box(f.scene, "upper", 1);
    // This one claims and swallows, so if it still heard touch 0 the log would show "lower began
    // 0" after "upper".
    EventListenerTouchOneByOne* lowerListener = f.listen(lower, "lower", true, true);
    auto* upperListener = EventListenerTouchOneByOne::create();
    upperListener->onTouchBegan = [&](Touch*, Event*) {
        f.log.push_back("upper");
        d->removeEventListener(lowerListener);   // the lower one must not hear this touch
        // The listener removes itself while its callback is still running, and the next line still
        // reads the captured variables. The callback therefore has to stay alive until it returns.
        d->removeEventListener(upperListener);   // nor this one the next
        f.listen(upper, "added", false, false);  // hears from the next touch on
        return false;
    };
    d->addEventListenerWithSceneGraphPriority(upperListener, upper);
    f.app.touchDown(0, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"upper"}));
    f.log.clear();
    // Both first listeners are gone by now, so only the one added during touch 0 answers.
    f.app.touchDown(1, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"added began 1"}));

    // A node destroyed from inside a callback takes its listeners with it.
    f.log.clear();
    Node* doomed = f.box(f.scene, "doomed", 9);
    auto* killer = EventListenerTouchOneByOne::create();
    killer->onTouchBegan = [&](Touch*, Event*) {
        f.log.push_back("killer");
        doomed->removeFromParent();
        return false;
    };
    // A fixed priority of -1 runs before the scene graph, so the node is removed before its own
    // listener gets its turn, even though z 9 puts it on top.
    d->addEventListenerWithFixedPriority(killer, -1);
    // It would claim and swallow the touch, so a listener that survived its node would also hide
    // the "added began 2" line.
    f.listen(doomed, "doomed", true, true);
    f.app.touchDown(2, Vec2(1, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"killer", "added began 2"}));
}

TEST(Events, KeysReachListenersWithTheirCodes) {
    TouchFixture f;
    std::vector<int> pressed, released;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) {
        pressed.push_back(static_cast<int>(k));
    };
    l->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        released.push_back(static_cast<int>(k));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                          f.scene);
    // The test app is given bare numbers below, so the numeric values of the two codes are checked
    // first.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_MENU), 15);
    // key sends a press and a release, keyPress only the press. That is why 6 appears in both
    // lists and 15 only among the pressed.
    f.app.key(6);
    f.app.keyPress(15);
    EXPECT_EQ(pressed, (std::vector<int>{6, 15}));
    EXPECT_EQ(released, (std::vector<int>{6}));
}

// The frame is 720x1280 pixels for a 360x640 design, a scale of 2. Pixel x 200 becomes 100. Pixel
// y 100 is 50 points below the top, and since design y grows upwards it becomes 640 - 50 = 590.
TEST(Events, TouchLocationsArriveInDesignPoints) {
    engine::testing::TestApp app(720, 1280, 360, 640);
    Scene* scene = Scene::create();
    app.runScene(scene);
    app.step(1);
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // The view takes arrays of ids and coordinates; with a count of 1 the addresses of single
    // variables will do.
    intptr_t id = 3;
    float x = 200, y = 100;  // frame pixels, y down
    app.view()->handleTouchesBegin(1, &id, &x, &y);
    EXPECT_FLOAT_EQ(got.x, 100);
    EXPECT_FLOAT_EQ(got.y, 590);
}

// The callback takes its own listener out and puts it back during the dispatch. It must not hear
// the same touch twice, must still hear the next one, and must not be registered or retained more
// than once.
TEST(Events, AListenerRemovedAndAddedAgainDuringDispatchStaysOnce) {
    TouchFixture f;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    Node* node = f.box(f.scene, "node");
    auto* l = EventListenerTouchOneByOne::create();
    int began = 0;
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        d->removeEventListener(l);
        d->addEventListenerWithSceneGraphPriority(l, node);
        return false;
    };
    d->addEventListenerWithSceneGraphPriority(l, node);
    // Counted after the listener is registered, so the figure already includes it.
    size_t before = d->getListenerCount();
    f.app.touchDown(0, Vec2(1, 1));
    f.app.touchDown(1, Vec2(1, 1));
    EXPECT_EQ(began, 2);
    EXPECT_EQ(d->getListenerCount(), before);
    // One reference belongs to the registration, and one more is allowed while the autorelease
    // pool still lists the listener. A reference leaked by each removal and adding would push the
    // count higher.
    EXPECT_EQ(l->getReferenceCount(), 1u + (AutoreleasePool::getInstance()->contains(l) ? 1u : 0u));
}

TEST(Events, ATouchBegunDuringADispatchAndATouchKeptAfterItsEndStayTheirOwn) {
    // The view reuses its event and the touches that ended: a touch begun
    // from inside another one's callback must not change the outer event,
    // and a touch a listener keeps must not be handed to a later finger.
    TouchFixture f;
    Node* n = f.box(f.scene, "n");
    std::vector<std::string> seen;
    Touch* kept = nullptr;
    auto* l = EventListenerTouchOneByOne::create();
    // Gives the id and the start point, such as "1 at 10,10". Both would change if the touch
    // object were reused for another finger.
    auto where = [](Touch* t) {
        const Vec2 s = t->getStartLocation();
        return std::to_string(t->getID()) + " at " + std::to_string(static_cast<int>(s.x)) + "," +
               std::to_string(static_cast<int>(s.y));
    };
    l->onTouchBegan = [&](Touch* t, Event* e) {
        seen.push_back("began " + where(t));
        if (t->getID() == 1) {
            // Sends touch 2 while touch 1 is still being dispatched, so this callback runs again
            // inside itself. The test on id 1 keeps the nesting to one level. The outer event is
            // read only afterwards, when the inner dispatch has had its chance to overwrite it.
            f.app.touchDown(2, Vec2(30, 30));
            seen.push_back("outer event " + where(static_cast<EventTouch*>(e)->getTouches()[0]));
        }
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) {
        if (t->getID() == 2) {
            kept = t;
            // The added reference lets the touch outlive its dispatch; it is given back on the
            // last line of the test.
            kept->retain();
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    f.app.touchDown(1, Vec2(10, 10));
    f.app.touchUp(2, Vec2(30, 30));
    f.app.touchUp(1, Vec2(10, 10));
    // Two new fingers after two ended ones give the view every chance to hand out the kept touch
    // again.
    f.app.touchDown(3, Vec2(40, 40));
    f.app.touchDown(4, Vec2(50, 50));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1 at 10,10", "began 2 at 30,30",
                                              "outer event 1 at 10,10", "began 3 at 40,40",
                                              "began 4 at 50,50"}));
    // Stops the test here on null, because the next line reads through the pointer.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(where(kept), "2 at 30,30");
    kept->release();
}
