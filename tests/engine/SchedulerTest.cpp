// Timer semantics: call counts and arguments in short and long frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {
struct Timed {
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> frames;      // dt of each step
    std::vector<float> expectArgs;  // arguments the callback got, in order
};

std::vector<Timed> timedCases() {
    return {
        // interval 0: once per frame with the frame's dt
        {0.0f, REPEAT_FOREVER, 0.0f, {0.1f, 0.5f}, {0.1f, 0.5f}},
        // a long frame fires once per whole interval, each given the interval
        {0.25f, REPEAT_FOREVER, 0.0f, {1.0f}, {0.25f, 0.25f, 0.25f, 0.25f}},
        // remainders carry over
        {0.3f, REPEAT_FOREVER, 0.0f, {0.2f, 0.2f, 0.2f}, {0.3f, 0.3f}},
        // repeat 2 = three calls in all
        {0.1f, 2, 0.0f, {1.0f, 1.0f}, {0.1f, 0.1f, 0.1f}},
        // one-shot after a delay: nothing before it, the elapsed time once
        {0.0f, 0, 0.5f, {0.25f, 0.25f, 0.25f}, {0.5f}},
        // a delay then intervals in one long frame
        {0.5f, REPEAT_FOREVER, 1.0f, {2.0f}, {2.0f, 0.5f, 0.5f}},
        // an every-frame timer after a delay: the frame that ends the delay calls it once
        {0.0f, REPEAT_FOREVER, 0.5f, {0.25f, 0.25f, 0.25f, 0.1f}, {0.5f, 0.25f, 0.1f}},
    };
}

void expectArgs(const Timed& c, const std::vector<float>& args) {
    ASSERT_EQ(args.size(), c.expectArgs.size())
        << "interval " << c.interval << " delay " << c.delay;
    for (size_t i = 0; i < args.size(); ++i) {
        EXPECT_NEAR(args[i], c.expectArgs[i], 1e-5);
    }
}

}  // namespace

TEST(Scheduler, TimerCallsAndArgumentsInLongFrames) {
    for (const auto& c : timedCases()) {
        engine::testing::TestApp app;
        Scene* scene = Scene::create();
        app.runScene(scene);
        app.step(1, 0.0f);
        std::vector<float> args;
        scene->schedule([&](float dt) { args.push_back(dt); }, c.interval, c.repeat, c.delay, "t");
        for (float dt : c.frames) {
            app.step(1, dt);
        }
        expectArgs(c, args);
    }
}

TEST(Scheduler, TimersAndUpdatesMadeFromEndedOnesBehaveAsNew) {
    // Ended entries are kept for the next ones: one after another on one
    // scheduler, every case still runs as on a fresh one.
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    app.runScene(scene);
    app.step(1, 0.0f);
    for (const auto& c : timedCases()) {
        std::vector<float> args;
        scene->schedule([&](float dt) { args.push_back(dt); }, c.interval, c.repeat, c.delay, "t");
        for (float dt : c.frames) {
            app.step(1, dt);
        }
        scene->unschedule("t");
        app.step(1, 0.0f);
        expectArgs(c, args);
    }
    std::vector<int> order;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int a = 0, b = 0;
    scheduler->scheduleUpdate([&](float) { order.push_back(1); }, &a, 5, false);
    scheduler->unscheduleUpdate(&a);
    scheduler->scheduleUpdate([&](float) { order.push_back(2); }, &b, 7, false);
    scheduler->scheduleUpdate([&](float) { order.push_back(1); }, &a, 3, false);
    app.step(1);
    scheduler->unscheduleUpdate(&a);
    scheduler->unscheduleUpdate(&b);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // by the new priorities, paused by none
}

TEST(Scheduler, UnschedulingInsideACallbackIsSafe) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    app.runScene(scene);
    app.step(1);
    int a = 0, b = 0;
    // a removes itself after two calls during a long frame, and removes b.
    scene->schedule(
        [&](float) {
            if (++a == 2) {
                scene->unschedule("a");
                scene->unschedule("b");
            }
        },
        0.1f, "a");
    scene->schedule([&](float) { ++b; }, 0.1f, "b");
    app.step(1, 1.0f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    app.step(3, 1.0f);
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(scene->isScheduled("a"));
}

TEST(Scheduler, UpdatesRunByPriorityAndRescheduleInsideACallbackRestarts) {
    engine::testing::TestApp app;
    Scheduler* s = Director::getInstance()->getScheduler();
    std::vector<int> order;
    int t1 = 0, t2 = 0, t3 = 0;
    s->scheduleUpdate([&](float) { order.push_back(5); }, &t1, 5, false);
    s->scheduleUpdate([&](float) { order.push_back(-1); }, &t2, -1, false);
    s->scheduleUpdate([&](float) { order.push_back(0); }, &t3, 0, false);
    app.step(1);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5}));
    s->unscheduleAllForTarget(&t1);
    s->unscheduleAllForTarget(&t2);
    s->unscheduleAllForTarget(&t3);

    int fired = 0;
    int key = 0;
    s->schedule(
        [&](float) {
            ++fired;
            // Rescheduling the running timer restarts it with the new delay.
            s->schedule([&](float) { ++fired; }, &key, 0.0f, 0, 1.0f, false, "once");
        },
        &key, 0.0f, 0, 0.0f, false, "once");
    app.step(1, 0.1f);
    EXPECT_EQ(fired, 1);
    app.step(5, 0.1f);
    EXPECT_EQ(fired, 1);
    app.step(6, 0.1f);
    EXPECT_EQ(fired, 2);
}

namespace {
class Counter : public Node {
public:
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
    void update(float dt) override { updates += dt; }
    void onTick(float) { ++ticks; }
    float updates = 0;
    int ticks = 0;
};
}  // namespace

TEST(Scheduler, NodeSelectorsAndUpdateWaitForTheNodeToRun) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    app.runScene(scene);
    app.step(1);
    Counter* c = Counter::create();
    c->retain();
    c->scheduleUpdate();
    c->schedule(schedule_selector(Counter::onTick), 0.5f);
    app.step(2, 0.5f);  // not on the stage yet
    EXPECT_EQ(c->ticks, 0);
    EXPECT_EQ(c->updates, 0);
    scene->addChild(c);
    app.step(2, 0.5f);
    EXPECT_EQ(c->ticks, 2);
    EXPECT_FLOAT_EQ(c->updates, 1.0f);
    c->unschedule(schedule_selector(Counter::onTick));
    c->unscheduleUpdate();
    app.step(2, 0.5f);
    EXPECT_EQ(c->ticks, 2);
    c->release();
}
