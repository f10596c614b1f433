// Vector<T*>: a std::vector of Ref-derived pointers that retains what it
// holds and releases what it drops (erase, clear, destruction, replace).
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Wraps a std::vector of pointers so that one slot stands for one reference on the object it
// points to. Adding retains before storing, and removing takes the pointer out of the storage
// before releasing it, because a release may destroy the object and run code that looks at this
// vector again. Moving, swapping and reordering carry references along without touching the
// counts. Pointers must not be null, as retain() and release() are called on them unchecked.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    // Sets capacity, not size: the vector starts out empty.
    explicit Vector(size_t capacity) { m_data.reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (T obj : list) {
            pushBack(obj);
        }
    }
    // The pointers are copied first, then retained, so both vectors own their references
    // independently.
    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    // The references change owner with the storage; emptying other keeps its destructor from
    // releasing them too.
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released, which happens
            // when copy goes out of scope. An object held by both sides therefore does not drop to
            // zero in between.
            Vector copy(other);
            swapData(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            m_data = std::move(other.m_data);
            other.m_data.clear();
        }
        return *this;
    }

    iterator begin() { return m_data.begin(); }
    const_iterator begin() const { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator end() const { return m_data.end(); }
    reverse_iterator rbegin() { return m_data.rbegin(); }
    const_reverse_iterator rbegin() const { return m_data.rbegin(); }
    reverse_iterator rend() { return m_data.rend(); }
    const_reverse_iterator rend() const { return m_data.rend(); }

    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    size_t capacity() const { return m_data.capacity(); }
    void reserve(size_t n) { m_data.reserve(n); }
    // Throws std::out_of_range for a bad index, while operator[] does not check. Neither adds a
    // reference for the caller.
    T at(size_t i) const { return m_data.at(i); }
    T operator[](size_t i) const { return m_data[i]; }
    T front() const { return m_data.front(); }
    T back() const { return m_data.back(); }
    bool contains(T obj) const {
        return std::find(m_data.begin(), m_data.end(), obj) != m_data.end();
    }
    // Index of obj, or -1 when absent.
    long getIndex(T obj) const {
        auto it = std::find(m_data.begin(), m_data.end(), obj);
        return it == m_data.end() ? -1 : static_cast<long>(it - m_data.begin());
    }
    iterator find(T obj) { return std::find(m_data.begin(), m_data.end(), obj); }
    const_iterator find(T obj) const { return std::find(m_data.begin(), m_data.end(), obj); }

    void pushBack(T obj) {
        obj->retain();
        m_data.push_back(obj);
    }
    void pushBack(const Vector& other) {
        for (T obj : other) {
            pushBack(obj);
        }
    }
    void insert(size_t index, T obj) {
        obj->retain();
        m_data.insert(m_data.begin() + static_cast<long>(index), obj);
    }
    void popBack() {
        // The vector must not be empty. The pointer is saved because pop_back() removes the slot.
        T last = m_data.back();
        m_data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or every one) of obj.
    void eraseObject(T obj, bool removeAll = false) {
        for (auto it = m_data.begin(); it != m_data.end();) {
            if (*it == obj) {
                it = m_data.erase(it);
                // With removeAll this runs once per occurrence, matching the one retain made for
                // each slot.
                obj->release();
                if (!removeAll) {
                    return;
                }
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator pos) {
        // pos must point at an element, not at end().
        T obj = *pos;
        auto next = m_data.erase(pos);
        obj->release();
        return next;
    }
    iterator erase(size_t index) { return erase(m_data.begin() + static_cast<long>(index)); }
    void clear() {
        // Swapping into a local first means that a destructor triggered by release() sees an empty
        // vector and cannot disturb this loop.
        std::vector<T> old;
        old.swap(m_data);
        for (T obj : old) {
            obj->release();
        }
    }
    void replace(size_t index, T obj) {
        // Retaining before releasing matters when obj is already in the slot: a count of 1 goes to
        // 2 and back to 1 instead of reaching 0.
        obj->retain();
        T old = m_data[index];
        m_data[index] = obj;
        old->release();
    }
    void swap(size_t i, size_t j) { std::swap(m_data[i], m_data[j]); }
    void reverse() { std::reverse(m_data.begin(), m_data.end()); }
    // Compares the pointers in order, not the contents of the objects.
    bool equals(const Vector& other) const { return m_data == other.m_data; }

    // The underlying storage (for sorting in place; do not add or drop).
    std::vector<T>& data() { return m_data; }
    const std::vector<T>& data() const { return m_data; }

private:
    void retainAll() {
        for (T obj : m_data) {
            obj->retain();
        }
    }
    void swapData(Vector& other) { m_data.swap(other.m_data); }

    std::vector<T> m_data;  // each element holds one reference
};

}  // namespace engine
