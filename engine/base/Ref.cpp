// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/base/AutoreleasePool.h"

namespace engine {

// Implements counted ownership together with the pool that postpones releases. An autoreleased
// object stays alive until the pool is cleared, which gives a caller time to retain it.
Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a deleted object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a deleted object");
    if (--_referenceCount == 0) {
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
    // The pool takes no reference of its own; an object added twice is released twice.
    _objects.push_back(obj);
}

void AutoreleasePool::clear() {
    // Destructors run by these releases may autorelease more objects. The swap sends those to the
    // other vector, so this loop's iterators stay valid and the newcomers wait for the next clear.
    _draining.swap(_objects);
    for (Ref* obj : _draining) {
        obj->release();
    }
    _draining.clear();
}

bool AutoreleasePool::contains(Ref* obj) const {
    return std::find(_objects.begin(), _objects.end(), obj) != _objects.end();
}

}  // namespace engine
