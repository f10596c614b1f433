// Scene switching: next-frame switches and the enter/exit order.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// Steps the director frame by frame through scene switches, a stopped loop, functions posted from
// other threads and the resolution policies. Switch calls only queue a change, so the tests look
// at the state both before and after the next step. Scenes of this class write their enter, exit
// and cleanup calls into one list shared by the test, which makes the order across different
// scenes comparable.
class LoggedScene : public Scene {
public:
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new LoggedScene();
        s->init();
        s->setName(name);
        // The overrides use m_log without a null check, so it has to be set before the scene can
        // be entered.
        s->m_log = log;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        // Logging comes before the base call, so the line marks the start of the transition.
        m_log->push_back("enter " + getName());
        Scene::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        m_log->push_back("cleanup " + getName());
        Scene::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

}  // namespace

TEST(Director, SwitchesTakeEffectAtTheNextFrameWithExitBeforeEnter) {
    // Declared ahead of the app so that it is destroyed after it; scenes let go during the app's
    // teardown can still write here.
    std::vector<std::string> log;
    engine::testing::TestApp app;
    Director* d = Director::getInstance();
    auto* a = LoggedScene::create("a", &log);
    auto* b = LoggedScene::create("b", &log);
    auto* c = LoggedScene::create("c", &log);
    // The scenes are autoreleased, so without a reference of the test's own they would be freed
    // before their switch.
    b->retain();  // not on the stack until later frames
    c->retain();

    d->runWithScene(a);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    app.step(1);
    EXPECT_EQ(d->getRunningScene(), a);

    struct Step {
        std::function<void()> op;
        std::vector<std::string> expected;
        Scene* running;
    };
    // The stack goes from [a] to [a, b], then [a, c], then back to [a]. Covering a gives it an
    // exit but no cleanup, because it stays on the stack, while b and c leave it for good and are
    // cleaned up before the next scene enters.
    const std::vector<Step> steps = {
        {[&] { d->pushScene(b); }, {"exit a", "enter b"}, b},
        {[&] { d->replaceScene(c); }, {"exit b", "cleanup b", "enter c"}, c},
        {[&] { d->popScene(); }, {"exit c", "cleanup c", "enter a"}, a},
    };
    for (const auto& s : steps) {
        // Clearing before each operation limits the comparison to the lines of that one switch.
        log.clear();
        s.op();
        EXPECT_TRUE(log.empty()) << "switch happened before the next frame";
        app.step(1);
        EXPECT_EQ(log, s.expected);
        EXPECT_EQ(d->getRunningScene(), s.running);
    }

    log.clear();
    d->popScene();  // the last scene: the director ends
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "cleanup a"}));
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    // Balances the retains above, once neither scene is on the stack.
    b->release();
    c->release();
}

TEST(Director, PushedSceneIsPausedAndResumesOnPop) {
    engine::testing::TestApp app;
    Director* d = Director::getInstance();
    Scene* below = Scene::create();
    int ticks = 0;
    below->schedule([&](float) { ++ticks; }, "t");
    d->runWithScene(below);
    app.step(2);
    // One tick per frame. The three covered frames add none and the two after the pop add two,
    // giving 4, so a switch is applied before that frame's timers run.
    EXPECT_EQ(ticks, 2);
    d->pushScene(Scene::create());
    app.step(3);
    EXPECT_EQ(ticks, 2);
    d->popScene();
    app.step(2);
    EXPECT_EQ(ticks, 4);
}

TEST(Director, StoppedAnimationStepsNothing) {
    engine::testing::TestApp app;
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    app.step(1);
    unsigned frames = d->getTotalFrames();
    d->stopAnimation();
    app.step(5);
    // Steps taken while stopped are not counted and not made up later: after the restart one step
    // adds exactly one frame.
    EXPECT_EQ(d->getTotalFrames(), frames);
    d->startAnimation();
    app.step(1);
    EXPECT_EQ(d->getTotalFrames(), frames + 1);
}

TEST(Director, MainThreadQueueRunsPostsFromOtherThreadsOncePerFrame) {
    engine::testing::TestApp app;
    Director* d = Director::getInstance();
    const auto mainId = std::this_thread::get_id();
    // Atomic because the workers themselves would increment it if a function ran on the wrong
    // thread.
    std::atomic<int> wrongThread{0};
    // A plain int is enough as long as the posted functions run on the main thread, which is what
    // the test checks.
    int ran = 0;
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int k = 0; k < 25; ++k) {
                d->runOnMainThread([&] {
                    if (std::this_thread::get_id() != mainId) {
                        ++wrongThread;
                    }
                    ++ran;
                });
            }
        });
    }
    // Joining before the step guarantees that all 4 * 25 = 100 functions are queued, so a single
    // frame has to run them all.
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(ran, 0);
    app.step(1);
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(wrongThread.load(), 0);
    // A function posted while the queue runs waits for the next frame.
    d->runOnMainThread([&] { d->runOnMainThread([&] { ran += 1000; }); });
    // This frame runs only the outer function, which queues the inner one, so ran stays at 100
    // until the following step adds 1000.
    app.step(1);
    EXPECT_EQ(ran, 100);
    app.step(1);
    EXPECT_EQ(ran, 1100);
}

TEST(Director, ShowAllFitsTheDesignIntoTheFrame) {
    struct Case {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    // The smaller of the two frame to design ratios wins and the rest is split into equal bars.
    // For 1000x1280 the ratios are 2.78 and 2, so the picture is 720 wide and each side bar is
    // (1000 - 720) / 2 = 140.
    const std::vector<Case> cases = {
        {{720, 1280}, {360, 640}, 2.0f, {0, 0, 720, 1280}},
        {{1000, 1280}, {360, 640}, 2.0f, {140, 0, 720, 1280}},  // bars left and right
        {{720, 2000}, {360, 640}, 2.0f, {0, 360, 720, 1280}},   // bars top and bottom
    };
    for (const auto& c : cases) {
        engine::testing::TestApp app(c.frame.width, c.frame.height, c.design.width,
                                     c.design.height);
        GLView* v = app.view();
        EXPECT_FLOAT_EQ(v->getScaleX(), c.scale);
        EXPECT_EQ(v->getViewPortRect(), c.viewport);
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.design);
        // The top-left pixel of the viewport is the design area's top-left corner.
        Vec2 p = v->convertFrameToDesign(Vec2(c.viewport.origin.x, c.viewport.origin.y));
        // Frame y grows downwards and design y upwards, so the viewport's top edge maps to the
        // full design height, not to 0.
        EXPECT_NEAR(p.x, 0, 1e-4);
        EXPECT_NEAR(p.y, c.design.height, 1e-4);
        Vec2 back = v->convertDesignToFrame(Vec2(10, 20));
        Vec2 again = v->convertFrameToDesign(back);
        EXPECT_NEAR(again.x, 10, 1e-4);
        EXPECT_NEAR(again.y, 20, 1e-4);
    }
}

// The axis ratios are 720 / 360 = 2 and 1440 / 640 = 2.25. FIXED_WIDTH scales by 2 and gets a
// height of 1440 / 2 = 720; FIXED_HEIGHT scales by 2.25 and gets a width of 720 / 2.25 = 320.
// NO_BORDER also takes 2.25 but keeps the design as window size, so only its visible width shrinks
// to 320. EXACT_FIT stretches each axis by its own ratio.
TEST(Director, OtherPoliciesSizeTheWindowAndVisibleArea) {
    struct Case {
        ResolutionPolicy policy;
        Size win, visible;
    };
    // A 720x1440 frame (1:2) with a 360x640 design (9:16).
    const std::vector<Case> cases = {
        {ResolutionPolicy::FIXED_WIDTH, {360, 720}, {360, 720}},
        {ResolutionPolicy::FIXED_HEIGHT, {320, 640}, {320, 640}},
        {ResolutionPolicy::NO_BORDER, {360, 640}, {320, 640}},
        {ResolutionPolicy::EXACT_FIT, {360, 640}, {360, 640}},
    };
    for (const auto& c : cases) {
        engine::testing::TestApp::Options o;
        o.frameSize = Size(720, 1440);
        o.designSize = Size(360, 640);
        o.policy = c.policy;
        engine::testing::TestApp app(o);
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.win);
        EXPECT_EQ(Director::getInstance()->getVisibleSize(), c.visible);
    }
}
