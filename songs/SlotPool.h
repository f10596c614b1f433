// A pool of equal-sized slots for the song objects a song file makes by the
// hundred (notes, periods): released slots are taken again first, from a
// stack of their addresses (reading it never waits on a released object's
// memory, as a list threaded through the slots would); new ones are cut from
// the current block in order, so a block's pages are touched only as objects
// fill them (a fresh process loading its first song faults in what it makes,
// not whole blocks). The stack has room for every slot, so releasing never
// allocates. Main thread only, like every song object; blocks are kept for
// the process.
#pragma once

#include <cstddef>
#include <memory>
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
        if (!m_free.empty()) {
            void* slot = m_free.back();
            m_free.pop_back();
            return slot;
        }
        if (m_next == m_end) {
            grow();
        }
        void* slot = m_next;
        m_next += kSlot;
        return slot;
    }
    void give(void* memory) { m_free.push_back(memory); }

private:
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr size_t kSlot = (kSize + kAlign - 1) / kAlign * kAlign;
    void grow() {
        m_blocks.emplace_back(new char[kSlot * kPerBlock]);
        m_free.reserve(m_blocks.size() * kPerBlock);
        m_next = m_blocks.back().get();
        m_end = m_next + kSlot * kPerBlock;
    }
    std::vector<void*> m_free;  // released slots, the latest last
    char* m_next = nullptr;     // the current block's first slot never taken
    char* m_end = nullptr;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

}  // namespace songs
