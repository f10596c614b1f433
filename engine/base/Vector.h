// Vector<T*>: a std::vector of Ref-derived pointers that retains what it
// holds and releases what it drops (erase, clear, destruction, replace).
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Wraps a std::vector of pointers and keeps one reference per stored element, so an object stored
// twice is retained twice. Adding retains, removing releases, and moving, swapping or reordering
// leaves the counts alone. Elements must not be null, because retain() and release() are called on
// them unchecked. Removal takes the pointer out of the storage before releasing it, so code run by
// that release no longer finds the element there.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(size_t capacity) { _data.reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (T obj : list) {
            pushBack(obj);
        }
    }
    // Copying the storage copies bare pointers, so the new vector has to take its own references.
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The references move along with the storage; the source is left empty so that its destructor
    // releases nothing.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released, when copy goes
            // out of scope holding them. An object present in both vectors therefore never drops
            // to zero in between.
            Vector copy(other);
            swapData(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    size_t capacity() const { return _data.capacity(); }
    void reserve(size_t n) { _data.reserve(n); }
    // at() throws std::out_of_range for a bad index; operator[], front() and back() do no check.
    T at(size_t i) const { return _data.at(i); }
    T operator[](size_t i) const { return _data[i]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T obj) const { return std::find(_data.begin(), _data.end(), obj) != _data.end(); }
    // Index of obj, or -1 when absent.
    long getIndex(T obj) const {
        auto it = std::find(_data.begin(), _data.end(), obj);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    iterator find(T obj) { return std::find(_data.begin(), _data.end(), obj); }
    const_iterator find(T obj) const { return std::find(_data.begin(), _data.end(), obj); }

    void pushBack(T obj) {
        obj->retain();
        _data.push_back(obj);
    }
    void pushBack(const Vector& other) {
        for (T obj : other) {
            pushBack(obj);
        }
    }
    // index may equal size(), which appends; anything larger is out of range.
    void insert(size_t index, T obj) {
        obj->retain();
        _data.insert(_data.begin() + static_cast<long>(index), obj);
    }
    // The vector must not be empty.
    void popBack() {
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or every one) of obj.
    void eraseObject(T obj, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == obj) {
                // erase() returns the position after the removed element, so the iterator is
                // advanced only in the other branch. One reference is released per occurrence
                // removed.
                it = _data.erase(it);
                obj->release();
                if (!removeAll) {
                    return;
                }
            } else {
                ++it;
            }
        }
    }
    // Returns the element after the removed one, so a loop can erase and carry on; pos must not be
    // end().
    iterator erase(iterator pos) {
        T obj = *pos;
        auto next = _data.erase(pos);
        obj->release();
        return next;
    }
    iterator erase(size_t index) { return erase(_data.begin() + static_cast<long>(index)); }
    void clear() {
        // Swapping the elements out first means that code run by a release sees an empty vector,
        // and may add to it without disturbing this loop.
        std::vector<T> old;
        old.swap(_data);
        for (T obj : old) {
            obj->release();
        }
    }
    void replace(size_t index, T obj) {
        // Retaining before releasing keeps the object alive when the new and old pointers are the
        // same.
        obj->retain();
        T old = _data[index];
        _data[index] = obj;
        old->release();
    }
    void swap(size_t i, size_t j) { std::swap(_data[i], _data[j]); }
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    // Compares pointers in order, not the contents of the objects.
    bool equals(const Vector& other) const { return _data == other._data; }

    // The underlying storage (for sorting in place; do not add or drop).
    std::vector<T>& data() { return _data; }
    const std::vector<T>& data() const { return _data; }

private:
    // Only for use right after a raw copy of another vector's storage; at any other time it would
    // add references that nothing releases.
    void retainAll() {
        for (T obj : _data) {
            obj->retain();
        }
    }
    void swapData(Vector& other) { _data.swap(other._data); }

    std::vector<T> _data;  // each element holds one reference
};

}  // namespace engine
