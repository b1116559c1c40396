#pragma once
// Large blocks of memory whose pages were touched beforehand, handed out by size.
//
// A fresh page is faulted in on its first touch, and on a virtual machine that costs microseconds:
// zero-filling the 8 MB of a 1080 × 1920 picture's texture takes 6 ms, nearly all of it faults.
// A block prepared on another thread while the window opens takes those faults off the thread
// that draws the first frame.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class PrefaultedBlocks {
public:
    PrefaultedBlocks() = default;
    ~PrefaultedBlocks();  // unmaps every block, taken or not
    PrefaultedBlocks(const PrefaultedBlocks&) = delete;
    PrefaultedBlocks& operator=(const PrefaultedBlocks&) = delete;

    // Maps a block of at least `bytes` and touches each of its pages. Any thread; false when no
    // memory could be mapped.
    bool Prepare(size_t bytes);
    // A prepared block that holds `bytes` and wastes little of itself (at most a quarter, and a
    // few pages); null when there is none. Any thread.
    void* Take(size_t bytes);
    // Unmaps `p` and returns true when it is a taken block; false (and nothing done) otherwise.
    bool Release(void* p);
    // The size of the taken block at `p`; 0 when `p` is not one.
    size_t TakenSize(const void* p) const;
    // Unmaps the blocks nobody took.
    void DropUntaken();

    size_t untakenCount() const;
    // Whether any block is out: when none is, no pointer needs looking up.
    bool anyTaken() const { return _taken.load(std::memory_order_acquire) > 0; }

    // The slack a block is prepared with beyond what it is meant for: an allocator's own header
    // and alignment, rounded to pages.
    static constexpr size_t kSlack = 8192;

private:
    struct Block {
        void* at = nullptr;
        size_t bytes = 0;
        bool taken = false;
    };
    static void Unmap(const Block& b);

    mutable std::mutex _mutex;
    std::vector<Block> _blocks;
    std::atomic<size_t> _taken{0};
};

}  // namespace engine
