// A pool of equal-sized slots for the song objects a song file makes by the
// hundred (notes, periods, their note lists): released slots are taken again
// first, latest first, from a list threaded through them; new ones are cut
// from the current block in order, so a block's pages are touched only as
// objects fill them (a fresh process loading its first song faults in what
// it makes, not whole blocks). Neither taking nor releasing allocates, but
// for a new block. Main thread only, like every song object; blocks are kept
// for the process.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace songs {

// Sanitizer builds use the global heap instead, so that a use after release
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledSongObjects = false;
#else
inline constexpr bool kPooledSongObjects = true;
#endif

template <size_t kSize, size_t kAlign, size_t kPerBlock>
class SlotPool {
public:
    void* take() {
        if (m_free) {
            FreeSlot* slot = m_free;
            m_free = slot->next;
            return slot;
        }
        if (m_next == m_end) {
            grow();
        }
        void* slot = m_next;
        m_next += kSlot;
        return slot;
    }
    void give(void* memory) {
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = m_free;
        m_free = slot;
    }
    // The class operator new and delete of the pooled objects: an object of
    // the pool's size from the pool, any other (a derived class's), and every
    // one in sanitizer builds, from the heap.
    void* takeFor(size_t size) {
        return kPooledSongObjects && size == kSize ? take() : ::operator new(size);
    }
    void giveFor(void* memory, size_t size) {
        if (!memory) {
            return;
        }
        if (kPooledSongObjects && size == kSize) {
            give(memory);
        } else {
            ::operator delete(memory);
        }
    }
    // Before anything is taken: cuts a first block of room for at least
    // `slots` objects and touches its pages, so that the objects first taken
    // from it fault no memory in. Does nothing once a block exists.
    void reserveTouched(size_t slots) {
        if (!m_blocks.empty()) {
            return;
        }
        grow(std::max(slots, kPerBlock));
        std::memset(m_next, 0, size_t(m_end - m_next));
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr size_t kSlot =
        std::max((kSize + kAlign - 1) / kAlign * kAlign, sizeof(FreeSlot));
    // Cuts on from a new block of `count` slots.
    void grow(size_t count = kPerBlock) {
        m_blocks.emplace_back(new char[kSlot * count]);
        m_next = m_blocks.back().get();
        m_end = m_next + kSlot * count;
    }
    FreeSlot* m_free = nullptr;  // released slots, the latest first
    char* m_next = nullptr;      // the current block's first slot never taken
    char* m_end = nullptr;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

}  // namespace songs

namespace songs {

// The allocator of the note lists of periods (arrays of note pointers, a
// dozen on average): sizes rounded up to 8, 16 ... 512 pointers come from one
// slot pool per size, larger ones from the heap. Stateless: every list
// shares the process-wide pools.
template <typename T>
class NoteListAllocator {
public:
    using value_type = T;

    NoteListAllocator() = default;
    template <typename U>
    NoteListAllocator(const NoteListAllocator<U>&) {}  // NOLINT(google-explicit-constructor)

    T* allocate(size_t n) {
        const int size = sizeClass(n);
        if (size < 0) {
            return static_cast<T*>(::operator new(n* kElement));
        }
        return static_cast<T*>(pools().take(size));
    }
    void deallocate(T* memory, size_t n) {
        const int size = sizeClass(n);
        if (size < 0) {
            ::operator delete(memory);
            return;
        }
        pools().give(size, memory);
    }
    bool operator==(const NoteListAllocator&) const { return true; }

    // Touches the first blocks of the pools of the short lists (up to 64
    // notes, nearly every line), as SlotPool::reserveTouched.
    static void reserveTouched() {
        Pools& all = pools();
        all.p0.reserveTouched(0);
        all.p1.reserveTouched(0);
        all.p2.reserveTouched(0);
        all.p3.reserveTouched(0);
    }

private:
    // The lists hold note pointers: an element is the size of a pointer.
    static constexpr size_t kElement = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
    static constexpr int kClasses = 7;             // 8 << 0 ... 8 << 6 = 512 elements
    // The pool of n elements' size, or -1 for the heap.
    static int sizeClass(size_t n) {
        if (!kPooledSongObjects || n > (size_t(8) << (kClasses - 1))) {
            return -1;
        }
        int size = 0;
        while ((size_t(8) << size) < n) {
            ++size;
        }
        return size;
    }
    template <int kClass>
    using ClassPool = SlotPool<(size_t(8) << kClass) * kElement, alignof(T),
                               std::max<size_t>(4, 2048 / ((size_t(8) << kClass) * kElement))>;
    struct Pools {
        ClassPool<0> p0;
        ClassPool<1> p1;
        ClassPool<2> p2;
        ClassPool<3> p3;
        ClassPool<4> p4;
        ClassPool<5> p5;
        ClassPool<6> p6;
        void* take(int size) {
            switch (size) {
                case 0:
                    return p0.take();
                case 1:
                    return p1.take();
                case 2:
                    return p2.take();
                case 3:
                    return p3.take();
                case 4:
                    return p4.take();
                case 5:
                    return p5.take();
                default:
                    return p6.take();
            }
        }
        void give(int size, void* memory) {
            switch (size) {
                case 0:
                    p0.give(memory);
                    return;
                case 1:
                    p1.give(memory);
                    return;
                case 2:
                    p2.give(memory);
                    return;
                case 3:
                    p3.give(memory);
                    return;
                case 4:
                    p4.give(memory);
                    return;
                case 5:
                    p5.give(memory);
                    return;
                default:
                    p6.give(memory);
                    return;
            }
        }
    };
    static Pools& pools() {
        static auto* instance = new Pools();  // outlives every list, even at exit
        return *instance;
    }
};

}  // namespace songs
