// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/base/AutoreleasePool.h"

namespace engine {

// An object deletes itself when its last reference is released, and the pool holds the references
// given up through autorelease until clear drops them.
Ref::~Ref() = default;

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain of a deleted object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release of a deleted object");
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* obj) {
    // No retain: the pool takes over a reference the caller owns, so an object added twice is
    // released twice.
    m_objects.push_back(obj);
}

void AutoreleasePool::clear() {
    // Swapped out first, because a destructor run by the loop may autorelease further objects;
    // those land in m_objects and wait for the next clear.
    m_draining.swap(m_objects);
    for (Ref* obj : m_draining) {
        obj->release();
    }
    m_draining.clear();
}

bool AutoreleasePool::contains(Ref* obj) const {
    return std::find(m_objects.begin(), m_objects.end(), obj) != m_objects.end();
}

}  // namespace engine
