// The toolkit's lazily created singleton.
#include <gtest/gtest.h>

#include "gui/CSingleton.h"

namespace {

struct Counted {
    static inline int s_alive = 0;
    static inline int s_made = 0;
    Counted() { ++s_alive, ++s_made; }
    ~Counted() { --s_alive; }
    int value = 0;
};

TEST(CSingleton, CreatesOnceReleasesAndRecreates) {
    EXPECT_EQ(Counted::s_made, 0);
    Counted* first = CSingleton<Counted>::getInstance();
    first->value = 7;
    EXPECT_EQ(CSingleton<Counted>::getInstance(), first);
    EXPECT_EQ(Counted::s_made, 1);

    CSingleton<Counted>::releaseInstance();
    EXPECT_EQ(Counted::s_alive, 0);
    CSingleton<Counted>::releaseInstance();  // nothing left to release: harmless
    EXPECT_EQ(Counted::s_alive, 0);

    Counted* second = CSingleton<Counted>::getInstance();
    EXPECT_EQ(Counted::s_made, 2);
    EXPECT_EQ(second->value, 0);  // a fresh instance, not the old state
    CSingleton<Counted>::releaseInstance();
}

}  // namespace
