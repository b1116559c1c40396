#pragma once
// SDL's large allocations taken from prefaulted blocks, where one of the size is ready.
//
// SDL zero-fills the memory of each surface it makes, and on its software renderer every texture
// and render target is a surface: the first frame's large pictures are where its page faults
// happen. Blocks prepared on other threads (PrefaultedBlocks) take those faults elsewhere.
#include "Engine/platform/sdl/PrefaultedBlocks.h"

namespace engine {

// The blocks SDL's allocations are taken from. SDL's allocator functions are the whole process's,
// and SDL may free a block at any time up to the very end, so these are never destroyed.
PrefaultedBlocks& SdlAllocationBlocks();

// Routes SDL's allocator through SdlAllocationBlocks(): an allocation of at least a megabyte takes
// a ready block of its size, and everything else goes to the allocator SDL had, as does the
// freeing of anything that is not a block. Once is enough; call it before SDL makes its first
// large allocation. False when SDL refused to change its allocator.
bool RouteSdlAllocations();

}  // namespace engine
