// Notification centre: delivery by name, payloads, removal during a post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {
// Exercises NotificationCenter: delivery by name, the object passed along, and registrations that
// change while a post is running. The first test registers member functions through a selector,
// the second uses lambdas that add and remove observers from inside a callback. Observers are
// stack objects registered by address, so each must be off the shared centre before its test
// returns.
class Box : public Ref {
public:
    explicit Box(int v) : value(v) {}
    int value;
};

class Observer : public Ref {
public:
    // A post without an object is recorded as -1. The cast relies on these tests posting nothing
    // but Box objects.
    void onGold(Ref* obj) { got.push_back(obj ? static_cast<Box*>(obj)->value : -1); }
    std::vector<int> got;
};
}  // namespace

TEST(Notifications, PostReachesObserversOfTheNameWithTheObject) {
    engine::testing::TestApp app;
    NotificationCenter* nc = NotificationCenter::getInstance();
    Observer a, b;
    nc->addObserver(&a, callfuncO_selector(Observer::onGold), "gold_up", nullptr);
    nc->addObserver(&a, callfuncO_selector(Observer::onGold), "gold_up",
                    nullptr);  // duplicate: ignored
    nc->addObserver(&b, callfuncO_selector(Observer::onGold), "diamond_up", nullptr);
    Box five(5);
    nc->postNotification("gold_up", &five);
    nc->postNotification("gold_up");
    nc->postNotification("nobody");
    // The 5 appears once although the observer was registered twice.
    EXPECT_EQ(a.got, (std::vector<int>{5, -1}));
    EXPECT_TRUE(b.got.empty());
    nc->removeAllObservers(&a);
    nc->removeAllObservers(&b);
    EXPECT_EQ(nc->getObserverCount("gold_up"), 0);
}

TEST(Notifications, ObserversRemovedOrAddedDuringAPost) {
    engine::testing::TestApp app;
    NotificationCenter* nc = NotificationCenter::getInstance();
    Observer first, second, late;
    std::vector<std::string> log;
    nc->addObserver(
        &first,
        [&](Ref*) {
            log.push_back("first");
            nc->removeObserver(&second, "listen");  // second must not be called now
            nc->removeObserver(&first, "listen");   // removing oneself is fine
            nc->addObserver(
                &late, [&](Ref*) { log.push_back("late"); }, "listen");
        },
        "listen");
    nc->addObserver(
        &second, [&](Ref*) { log.push_back("second"); }, "listen");
    nc->postNotification("listen");
    // An observer added during a post is not called until the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    nc->postNotification("listen");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    nc->removeAllObservers(&late);
}
