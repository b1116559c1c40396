#include "Engine/platform/sdl/SdlAllocations.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr size_t kLarge = size_t{1} << 20;

// SDL's allocator as it was, and the blocks: set once, before SDL calls the functions below.
struct Previous {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    PrefaultedBlocks* blocks = nullptr;
};

Previous& Before() {
    static Previous previous;
    return previous;
}

void* Malloc(size_t bytes) {
    Previous& p = Before();
    if (bytes >= kLarge)
        if (void* block = p.blocks->Take(bytes)) return block;
    return p.malloc(bytes);
}

void* Calloc(size_t count, size_t size) {
    Previous& p = Before();
    size_t bytes = 0;
    if (!__builtin_mul_overflow(count, size, &bytes) && bytes >= kLarge)
        if (void* block = p.blocks->Take(bytes)) {
            std::memset(block, 0, bytes);  // the pages are in: this is quick
            return block;
        }
    return p.calloc(count, size);
}

void* Realloc(void* at, size_t bytes) {
    Previous& p = Before();
    if (at && p.blocks->anyTaken())
        if (const size_t held = p.blocks->TakenSize(at)) {
            void* moved = Malloc(bytes == 0 ? 1 : bytes);
            if (!moved) return nullptr;  // the block stays as it was, as realloc leaves it
            std::memcpy(moved, at, std::min(held, bytes));
            p.blocks->Release(at);
            return moved;
        }
    return p.realloc(at, bytes);
}

void Free(void* at) {
    Previous& p = Before();
    if (at && p.blocks->anyTaken() && p.blocks->Release(at)) return;
    p.free(at);
}

}  // namespace

PrefaultedBlocks& SdlAllocationBlocks() {
    // Deliberately never destroyed (see the header).
    static PrefaultedBlocks& blocks = *new PrefaultedBlocks;
    return blocks;
}

bool RouteSdlAllocations() {
    static const bool routed = [] {
        Previous& p = Before();
        SDL_GetMemoryFunctions(&p.malloc, &p.calloc, &p.realloc, &p.free);
        p.blocks = &SdlAllocationBlocks();
        return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
    }();
    return routed;
}

}  // namespace engine
