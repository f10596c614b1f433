// The autorelease pool: objects handed to it lose one reference when the
// pool is cleared, which the director does at the end of every frame.
// Main thread only: objects made on worker threads must not be autoreleased.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    // Takes over one reference of obj until the next clear().
    void addObject(Ref* obj);
    // Releases every object added so far; objects autoreleased while clearing
    // wait for the next clear.
    void clear();
    // True when obj is waiting in the pool.
    bool contains(Ref* obj) const;
    size_t size() const { return m_objects.size(); }

private:
    // Room from the start for a busy frame (a screen being built hands
    // hundreds of objects over), so frames in play never grow the lists.
    static constexpr size_t kReserved = 1024;
    AutoreleasePool() {
        m_objects.reserve(kReserved);
        m_draining.reserve(kReserved);
    }

    std::vector<Ref*> m_objects;   // one reference each
    std::vector<Ref*> m_draining;  // reused buffer while clearing
};

}  // namespace engine
