// Misuse of the engine's public API is refused with a message that names the
// fix, and aborts the debug and sanitizer trees unless a test expects it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"

using namespace engine;
using engine::testing::LogCapture;

namespace {
// Feeds the engine a table of wrong calls, each on a fresh app with a running scene, and expects
// one logged error per call whose text contains the row's fragment. The remaining tests look at
// the check macro, which either yields false or aborts depending on checksAssert(), and at the
// tag, level and formatted text a log line keeps.
struct Misuse {
    const char* what;
    std::function<void(Scene*)> act;
    const char* named;  // a fragment of the message
};
}  // namespace

TEST(Check, MisuseIsRefusedAndNamed) {
    const std::vector<Misuse> cases = {
        {"node added to itself",
         [](Scene* s) {
             Node* n = Node::create();
             s->addChild(n);
             // n already has a parent at this point, so the fragment also proves that the self
             // check is the one reported, not the parent check.
             n->addChild(n);
         },
         "own child"},
        {"node with a parent added again",
         [](Scene* s) {
             Node* n = Node::create();
             s->addChild(n);
             Node::create()->addChild(n);
         },
         "already has a parent"},
        {"timer without a key",
         [](Scene* s) {
             Director::getInstance()->getScheduler()->schedule([](float) {}, s, 0, false, "");
         },
         "non-empty key"},
        {"timer without a callback",
         [](Scene* s) {
             Director::getInstance()->getScheduler()->schedule(nullptr, s, 0, false, "k");
         },
         "needs a callback"},
        {"null listener",
         [](Scene* s) {
             Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                 nullptr, s);
         },
         "needs a listener"},
        {"listener without callbacks",
         [](Scene* s) {
             Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                 EventListenerTouchOneByOne::create(), s);
         },
         "no callback"},
        {"negative content size",
         [](Scene* s) {
             Node* n = Node::create();
             s->addChild(n);
             n->setContentSize(Size(-5.0f, 20.0f));
             // Only the bad dimension is replaced: the width -5 reads back as 0 while the height
             // 20 is kept.
             EXPECT_EQ(n->getContentSize(), Size(0.0f, 20.0f));  // taken as 0
         },
         "cannot be negative"},
    };
    for (const auto& c : cases) {
        // A new app per row keeps nodes, timers and listeners of one case from adding errors to
        // the next.
        engine::testing::TestApp app;
        Scene* scene = Scene::create();
        app.runScene(scene);
        app.step(1);
        // Capture starts once the scene is running, so the count covers the misuse alone; Expected
        // keeps the refusal from aborting the test.
        LogCapture log(LogCapture::Checks::Expected);
        c.act(scene);
        // The extra frame must add no second error, such as from a refused timer or listener that
        // was stored anyway.
        app.step(1);
        EXPECT_EQ(log.errorCount(), 1) << c.what;
        EXPECT_TRUE(log.contains(c.named)) << c.what;
    }
}

TEST(Check, AFailedCheckAbortsWhereChecksAssert) {
    if (!checksAssert()) {
        EXPECT_FALSE(ENGINE_CHECK(1 + 1 == 3, "test", "arithmetic is off"));
        return;
    }
    // The threadsafe style runs the test binary again for the dying child instead of continuing
    // from a bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ENGINE_CHECK(1 + 1 == 3, "test", "arithmetic is off"), "arithmetic is off");
}

TEST(Check, LogLinesCarryTagAndLevel) {
    LogCapture log;
    ENGINE_LOG_WARN("songs", "song/%s: period %d: main is not a string", "ode.json", 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].tag, "songs");
    EXPECT_EQ(log.lines()[0].text, "song/ode.json: period 3: main is not a string");
    EXPECT_EQ(log.errorCount(), 0);
}
