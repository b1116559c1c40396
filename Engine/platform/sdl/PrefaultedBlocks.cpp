/*
 * Maps blocks of memory ahead of use and touches their pages, so that the page faults fall in
 * Prepare and not on the thread that later fills the block. A block goes from Prepare to Take to
 * Release, which unmaps it; blocks are not reused. The mutex guards the list, while the slow
 * mapping, touching and unmapping stay outside it.
 */
#include "Engine/platform/sdl/PrefaultedBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace engine {

namespace {
size_t PageSize() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}
}  // namespace

// Taken blocks are unmapped too, so no pointer from Take may be used after this. No lock is held:
// other threads must be done with the object.
PrefaultedBlocks::~PrefaultedBlocks() {
    for (const Block& b : _blocks)
        Unmap(b);
}

void PrefaultedBlocks::Unmap(const Block& b) {
    munmap(b.at, b.bytes);
}

bool PrefaultedBlocks::Prepare(size_t bytes) {
    if (bytes == 0) return false;
    const size_t page = PageSize();
    // Rounds up to whole pages: 5000 bytes with 4096-byte pages become 8192.
    const size_t size = (bytes + page - 1) / page * page;
    // Mapped, then touched page by page: asking the kernel to populate the mapping would hold the
    // process's memory map for the whole time, stalling every other thread's mapping of memory.
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    // Volatile keeps the compiler from dropping writes that nothing reads.
    auto* bytesAt = static_cast<volatile unsigned char*>(at);
    for (size_t i = 0; i < size; i += page)
        bytesAt[i] = 0;
    std::lock_guard lock(_mutex);
    _blocks.push_back({at, size, false});
    return true;
}

void* PrefaultedBlocks::Take(size_t bytes) {
    std::lock_guard lock(_mutex);
    // Picks the smallest free block that fits. Its excess may be at most a quarter of the request
    // plus kSlack, so a small request does not use up a large block.
    Block* best = nullptr;
    for (Block& b : _blocks)
        if (!b.taken && b.bytes >= bytes && b.bytes - bytes <= bytes / 4 + kSlack &&
            (!best || b.bytes < best->bytes))
            best = &b;
    if (!best) return nullptr;
    best->taken = true;
    _taken.fetch_add(1, std::memory_order_release);
    return best->at;
}

bool PrefaultedBlocks::Release(void* p) {
    Block gone;
    {
        std::lock_guard lock(_mutex);
        // Only the exact start of a taken block matches; false tells the caller that the pointer
        // is not one of these.
        auto it = std::find_if(_blocks.begin(), _blocks.end(),
                               [&](const Block& b) { return b.taken && b.at == p; });
        if (it == _blocks.end()) return false;
        // Copied because erasing invalidates the iterator, and the unmapping happens after the
        // lock is released.
        gone = *it;
        _blocks.erase(it);
        _taken.fetch_sub(1, std::memory_order_release);
    }
    Unmap(gone);
    return true;
}

size_t PrefaultedBlocks::TakenSize(const void* p) const {
    std::lock_guard lock(_mutex);
    for (const Block& b : _blocks)
        if (b.taken && b.at == p) return b.bytes;
    // The size found above is the rounded one, not what Take was asked for; 0 means no taken block
    // starts here.
    return 0;
}

void PrefaultedBlocks::DropUntaken() {
    std::vector<Block> untaken;
    {
        std::lock_guard lock(_mutex);
        // A partition, not a remove, because the untaken entries must survive intact to be
        // unmapped below.
        auto keep =
            std::stable_partition(_blocks.begin(), _blocks.end(), [](const Block& b) { return b.taken; });
        untaken.assign(keep, _blocks.end());
        _blocks.erase(keep, _blocks.end());
    }
    for (const Block& b : untaken)
        Unmap(b);
}

size_t PrefaultedBlocks::untakenCount() const {
    // The count holds only for the moment of the lock; another thread may change it straight
    // after.
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_blocks.begin(), _blocks.end(), [](const Block& b) { return !b.taken; }));
}

}  // namespace engine
