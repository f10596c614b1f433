// Scene-graph behaviour: draw order, tree life cycle, geometry, look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// Records draw() calls and life-cycle callbacks into a shared log.
class Probe : public Node {
public:
    // The log is set here and used by the callbacks without a null check, so a probe should be
    // made only through this method. The log must also outlive the probe.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new Probe();
        p->setName(name);
        p->m_log = log;
        p->autorelease();
        return p;
    }
    void draw(Renderer*, const AffineTransform&, uint32_t) override {
        m_log->push_back("draw " + getName());
    }
    // Logs before calling the base class, which passes the call on to the children. That is why a
    // parent's line stands before those of its children; exit and cleanup work the same way.
    void onEnter() override {
        m_log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        m_log->push_back("cleanup " + getName());
        Node::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

// A do-nothing renderer so the director visits the scene.
class NullRenderer : public Renderer {
public:
    void beginFrame() override { ++frames; }
    void endFrame() override {}
    int frames = 0;
};

// Keeps only the draw lines, since enter lines land in the same log, and cuts off the five
// characters of "draw ". Searching backwards from position 0 can match only at the start of the
// line.
std::vector<std::string> draws(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& e : log) {
        if (e.rfind("draw ", 0) == 0) {
            out.push_back(e.substr(5));
        }
    }
    return out;
}

}  // namespace

// Children with negative z are drawn before their parent and the rest after it, by rising z and,
// for equal z, in the order they were added. In the last case b and d at -5 come first, then p,
// then a and c at 0.
TEST(Node, VisitOrderFollowsZOrderThenInsertion) {
    struct Case {
        std::vector<std::pair<std::string, int>> children;  // name, z in insertion order
        std::vector<std::string> expected;                  // draw order ("p" = parent)
    };
    const std::vector<Case> cases = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"p", "a", "b", "c"}},
        {{{"a", 2}, {"b", 1}, {"c", 0}}, {"p", "c", "b", "a"}},
        {{{"a", -1}, {"b", 1}, {"c", -1}}, {"a", "c", "p", "b"}},
        {{{"a", 0}, {"b", -5}, {"c", 0}, {"d", -5}}, {"b", "d", "p", "a", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;  // outlives the app, whose end exits the scene
        engine::testing::TestApp app;
        NullRenderer renderer;
        app.setRenderer(&renderer);
        Scene* scene = Scene::create();
        // The parent is a probe below the scene, so that its own place among its children shows up
        // in the log.
        Probe* parent = Probe::create("p", &log);
        scene->addChild(parent);
        for (const auto& [name, z] : c.children) {
            parent->addChild(Probe::create(name, &log), z);
        }
        app.runScene(scene);
        app.step(1);
        EXPECT_EQ(draws(log), c.expected);
    }
}

TEST(Node, ReorderMovesToTheEndOfItsZGroupAndInvisibleSkipsSubtree) {
    std::vector<std::string> log;
    engine::testing::TestApp app;
    NullRenderer renderer;
    app.setRenderer(&renderer);
    Scene* scene = Scene::create();
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    c->addChild(Probe::create("c1", &log));
    a->setLocalZOrder(0);  // same z, re-set: goes after b and c
    app.runScene(scene);
    app.step(1);
    EXPECT_EQ(draws(log), (std::vector<std::string>{"b", "c", "c1", "a"}));
    log.clear();
    // The child c1 is still visible itself, yet it disappears from the log too, since the visit
    // stops at its parent.
    c->setVisible(false);
    app.step(1);
    EXPECT_EQ(draws(log), (std::vector<std::string>{"b", "a"}));
}

TEST(Node, EnterExitAndCleanupRunDownTheTree) {
    std::vector<std::string> log;
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    Probe* parent = Probe::create("p", &log);
    parent->addChild(Probe::create("c", &log));
    scene->addChild(parent);
    app.runScene(scene);
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c"}));
    EXPECT_TRUE(parent->isRunning());

    // Adding to a running node enters at once.
    log.clear();
    Probe* late = Probe::create("late", &log);
    parent->addChild(late);
    // No frame is stepped between adding the node and this check, so the entry must happen inside
    // addChild.
    EXPECT_EQ(log, (std::vector<std::string>{"enter late"}));

    log.clear();
    // Keeps the parent alive once the scene has let go of it, because it is still examined below.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    // The whole subtree leaves the stage first, and only then is the whole subtree cleaned up; the
    // two do not alternate node by node.
    EXPECT_EQ(log, (std::vector<std::string>{"exit p", "exit c", "exit late", "cleanup p",
                                             "cleanup c", "cleanup late"}));
    EXPECT_EQ(parent->getParent(), nullptr);
    parent->release();
}

TEST(Node, RemoveWithCleanupStopsActionsAndTimersWithoutCleanupKeepsThem) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    // Both nodes are about to lose their parent, so the test holds its own references until the
    // end.
    kept->retain();
    cleaned->retain();
    scene->addChild(kept);
    scene->addChild(cleaned);
    app.runScene(scene);
    app.step(1);
    int keptTicks = 0;
    for (Node* n : {kept, cleaned}) {
        n->runAction(MoveBy::create(10, Vec2(10, 0)));
        // Only ticks of the kept node count: the comparison adds 1 for it and 0 for the other. n
        // is copied because the loop variable changes, while the counter is shared by reference.
        n->schedule([&keptTicks, n, kept](float) { keptTicks += n == kept; }, "tick");
    }
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // Off the stage the kept node is paused; back on stage it runs again.
    app.step(3);
    EXPECT_EQ(keptTicks, 0);
    scene->addChild(kept);
    app.step(3);
    // Three frames give three ticks; the three frames spent off stage are not made up for.
    EXPECT_EQ(keptTicks, 3);
    kept->release();
    cleaned->release();
}

TEST(Node, TagsAndNamesFindTheFirstMatch) {
    engine::testing::TestApp app;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // The third argument is either a number, taken as the tag, or a string, taken as the name.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // A node with a parent cannot be added elsewhere.
    Node* other = Node::create();
    // The refused addChild below writes a message to the log, so the capture is told to expect
    // one.
    engine::testing::LogCapture log(engine::testing::LogCapture::Checks::Expected);
    other->addChild(b);
    EXPECT_TRUE(log.contains("already has a parent"));
    // The refusal leaves both sides as they were: the child keeps its first parent and the other
    // node stays empty.
    EXPECT_EQ(b->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST(Node, GeometryConvertsBetweenSpaces) {
    engine::testing::TestApp app;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    // The anchor lies at half of 20x10, that is (10,5). Taking it from the position (10,10) puts
    // the lower left corner at (0,5).
    EXPECT_EQ(child->getBoundingBox(), Rect(0, 5, 20, 10));
    Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
    // That corner plus the parent's position: (0,5) + (100,50) = (100,55). The way back below
    // takes it off again: (110,60) - (100,55) = (10,5).
    EXPECT_FLOAT_EQ(world.x, 100);
    EXPECT_FLOAT_EQ(world.y, 55);
    Vec2 back = child->convertToNodeSpace(Vec2(110, 60));
    EXPECT_FLOAT_EQ(back.x, 10);
    EXPECT_FLOAT_EQ(back.y, 5);

    // Scale 2 about the anchor; rotation 90 degrees clockwise maps +x to -y.
    child->setScale(2);
    // The size doubles to 40x20 and the anchor stays at (10,10), so the corner moves to (10 - 20,
    // 10 - 10) = (-10,0).
    EXPECT_EQ(child->getBoundingBox(), Rect(-10, 0, 40, 20));
    child->setScale(1);
    child->setRotation(90);
    // This variant measures from the anchor, which lies at (110,60) in the world. The turn makes
    // (5,0) into (0,-5), giving (110,55). The check allows a small error because the rotation goes
    // through rounded sines.
    Vec2 tip = child->convertToWorldSpaceAR(Vec2(5, 0));
    EXPECT_NEAR(tip.x, 110, 1e-4);
    EXPECT_NEAR(tip.y, 55, 1e-4);

    // Ignoring the anchor puts the node's origin at its position.
    child->setRotation(0);
    child->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(child->getBoundingBox(), Rect(10, 10, 20, 10));
}

TEST(Node, LayersFillTheWindowAndIgnoreTheirAnchor) {
    engine::testing::TestApp app(720, 1280, 360, 640);
    Layer* layer = Layer::create();
    // The size is given in design points, not in the 720x1280 pixels of the frame.
    EXPECT_EQ(layer->getContentSize(), Size(360, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 360, 640));
    LayerColor* shade = LayerColor::create(Color4B(10, 20, 30, 128), 100, 50);
    EXPECT_EQ(shade->getColor(), Color3B(10, 20, 30));
    // The fourth component of the Color4B becomes the layer's opacity; the first three become its
    // colour.
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_EQ(shade->getContentSize(), Size(100, 50));
}

TEST(Node, OpacityAndColourCascadeOnlyWhenEnabled) {
    engine::testing::TestApp app;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // The opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The
    // child's own value stays at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    parent->setColor(Color3B(255, 0, 0));
    // Opacity already cascades at this point, but colour has a switch of its own and does not
    // follow yet.
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST(Node, AutoreleasedNodesLiveUntilTheEndOfTheFrame) {
    engine::testing::TestApp app;
    Node* loose = Node::create();
    loose->retain();
    // One reference dates from creation and is still waiting in the autorelease pool, the other is
    // the retain above. The frame's end drops the first, which leaves 1.
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    app.step(1);
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    Vector<Node*> holder;
    holder.pushBack(loose);
    // The engine's Vector takes a reference to what it holds and gives it back on clear, so the
    // final release is the last one.
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    holder.clear();
    loose->release();
}

TEST(Node, ChildrenChangedFromInsideEnterAndExitAreHandledOnce) {
    // A child whose onEnter removes its next sibling and adds a new one.
    class Rearranger : public Node {
    public:
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            log->push_back("enter " + getName());
            // The base call comes first, so this node is fully on stage before its siblings are
            // changed.
            Node::onEnter();
            Node* parent = getParent();
            if (Node* victim = parent->getChildByName("victim")) {
                // This runs while the scene is still going through its children to enter them, and
                // the victim is the very next one, so the list changes under that walk.
                parent->removeChild(victim);
            }
            Node* added = Node::create();
            added->setName("added");
            // Allows only one such node, however often this callback runs.
            if (!parent->getChildByName("added")) {
                parent->addChild(added);
            }
        }
    };
    std::vector<std::string> log;
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    auto* r = new Rearranger();
    r->autorelease();
    r->setName("r");
    r->log = &log;
    scene->addChild(r);
    Node* victim = Probe::create("victim", &log);
    scene->addChild(victim);
    scene->addChild(Probe::create("last", &log));
    app.runScene(scene);
    app.step(1);
    // The victim is cleaned up but has no enter or exit line, since it was removed before its turn
    // came. The node after it must not be skipped for that, and must enter only once.
    EXPECT_EQ(log, (std::vector<std::string>{"enter r", "cleanup victim", "enter last"}));
    for (Node* child : scene->getChildren()) {
        // The added node is a plain Node and writes nothing to the log, so its entry can only be
        // seen here.
        EXPECT_TRUE(child->isRunning()) << child->getName();
    }
    EXPECT_EQ(scene->getChildrenCount(), 3u);  // r, last, added
}
