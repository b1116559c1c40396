// Blocks prepared with their pages in, handed out by size, and SDL's large allocations taking
// them while everything else goes to SDL's own allocator.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Engine/platform/sdl/PrefaultedBlocks.h"
#include "Engine/platform/sdl/SdlAllocations.h"

namespace engine {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// How many of the pages of [at, at + bytes) are resident.
size_t ResidentPages(void* at, size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // One byte per page, rounded up so that a part page at the end has its own: 4097 bytes in
    // 4096-byte pages need 2. mincore writes that many bytes without knowing how long the vector
    // is.
    std::vector<unsigned char> in((bytes + page - 1) / page);
    // mincore refuses an address off a page boundary; the 0 returned then makes the caller's
    // comparison fail instead of passing unnoticed.
    if (mincore(at, bytes, in.data()) != 0) return 0;
    size_t n = 0;
    // Only the lowest bit of each byte tells whether the page is resident; the others have no
    // promised meaning.
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

TEST(PrefaultedBlocks, APreparedBlockHasEveryPageIn) {
    PrefaultedBlocks blocks;
    ASSERT_TRUE(blocks.Prepare(3 * kMiB));
    void* at = blocks.Take(3 * kMiB);
    ASSERT_NE(at, nullptr);
    const size_t bytes = blocks.TakenSize(at);
    ASSERT_GE(bytes, 3 * kMiB);
    // Counted before the memset below, since writing would itself bring the pages in. The division
    // drops a remainder while ResidentPages rounds up, so equality also needs the block to be a
    // whole number of pages.
    EXPECT_EQ(ResidentPages(at, bytes), bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    std::memset(at, 0xab, bytes);  // writable throughout
    EXPECT_TRUE(blocks.Release(at));
}

TEST(PrefaultedBlocks, EachRequestTakesTheSmallestBlockThatFitsWithoutMuchWaste) {
    PrefaultedBlocks blocks;
    const size_t big = 8 * kMiB + PrefaultedBlocks::kSlack, small = 2 * kMiB + PrefaultedBlocks::kSlack;
    ASSERT_TRUE(blocks.Prepare(big));
    ASSERT_TRUE(blocks.Prepare(small));
    struct Case {
        const char* what;
        size_t bytes;
        size_t wantSize;  // 0: no block
    };
    // The order matters: a block taken by one case stays taken for the following ones. 1.75 MiB
    // gets the small block, so the next request, 2 MiB, finds only the big one and is refused,
    // though it would have fitted the small one.
    const Case cases[] = {
        {"more than any block", 9 * kMiB, 0},
        {"a quarter of the small block would be wasted", kMiB + kMiB / 2, 0},
        {"the small block, a little under", 2 * kMiB - kMiB / 4, small},
        {"the small one is taken; the big one wastes too much", 2 * kMiB, 0},
        {"the big block, as a full-screen picture asks", 8 * kMiB + 72, big},
        {"the big one is taken", 8 * kMiB, 0},
    };
    std::vector<void*> taken;
    for (const Case& c : cases) {
        void* at = blocks.Take(c.bytes);
        EXPECT_EQ(at ? blocks.TakenSize(at) : 0, c.wantSize) << c.what;
        if (at) taken.push_back(at);
    }
    EXPECT_TRUE(blocks.anyTaken());
    for (void* at : taken)
        EXPECT_TRUE(blocks.Release(at));
    EXPECT_FALSE(blocks.anyTaken());
}

TEST(PrefaultedBlocks, ReleaseTakesOnlyTakenBlocksAndDropLeavesThemAlone) {
    PrefaultedBlocks blocks;
    ASSERT_TRUE(blocks.Prepare(2 * kMiB));
    ASSERT_TRUE(blocks.Prepare(2 * kMiB));
    ASSERT_TRUE(blocks.Prepare(4 * kMiB));
    int other = 0;
    EXPECT_FALSE(blocks.Release(&other)) << "not a block";
    void* at = blocks.Take(2 * kMiB);
    ASSERT_NE(at, nullptr);
    // Three were prepared and one taken, which leaves one of 2 MiB and one of 4 MiB. The 4 MiB one
    // is what makes the refusal after the drop meaningful.
    EXPECT_EQ(blocks.untakenCount(), 2u);
    blocks.DropUntaken();
    EXPECT_EQ(blocks.untakenCount(), 0u);
    EXPECT_EQ(blocks.Take(4 * kMiB), nullptr) << "dropped";
    EXPECT_GT(blocks.TakenSize(at), 0u) << "a taken block outlives the drop";
    EXPECT_TRUE(blocks.Release(at));
    EXPECT_FALSE(blocks.Release(at)) << "once";
    EXPECT_EQ(blocks.TakenSize(at), 0u);
}

TEST(PrefaultedBlocks, BlocksPreparedOnManyThreadsAtOnceAreAllThere) {
    PrefaultedBlocks blocks;
    std::vector<std::thread> threads;
    // Nothing here locks around Prepare, so it has to guard its own bookkeeping. The count is read
    // only after every thread has been joined.
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] { EXPECT_TRUE(blocks.Prepare(2 * kMiB)); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(blocks.untakenCount(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(blocks.Take(2 * kMiB), nullptr) << i;
}

// SDL's allocator is the process's: once routed it stays so for the rest of this test program,
// which is what these tests check it can bear.
class SdlAllocationRoute : public ::testing::Test {
protected:
    // Runs before each test, so RouteSdlAllocations must also succeed when the route is already in
    // place.
    void SetUp() override { ASSERT_TRUE(RouteSdlAllocations()); }
    // Bound when the fixture is built, before SetUp runs. The blocks outlive the fixture, so a
    // test that left one behind would upset the counts of the next.
    PrefaultedBlocks& blocks = SdlAllocationBlocks();
};

TEST_F(SdlAllocationRoute, ALargeSurfaceTakesItsBlockAndFreesItWithTheSurface) {
    ASSERT_TRUE(blocks.Prepare(1080 * 1920 * 4 + PrefaultedBlocks::kSlack));
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(blocks.anyTaken()) << "a small surface comes from SDL's own allocator";
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(blocks.anyTaken());
    EXPECT_EQ(blocks.untakenCount(), 0u);
    // SDL zero-fills it, and it draws like any other surface.
    const auto* first = static_cast<const uint8_t*>(big->pixels);
    EXPECT_EQ(first[0], 0);
    // The last byte of the last pixel: with a pitch of 4320 that is 4320 × 1919 + 4319 =
    // 8,294,399, the end of the 8,294,400 bytes of pixels.
    EXPECT_EQ(first[static_cast<size_t>(big->pitch) * 1919 + 1079 * 4 + 3], 0);
    ASSERT_EQ(SDL_FillRect(big, nullptr, SDL_MapRGBA(big->format, 1, 2, 3, 4)), 0);
    // A surface with alpha blends by default, and an alpha of 4 in 255 would leave almost nothing
    // of the blue 3 expected in byte 2.
    SDL_SetSurfaceBlendMode(big, SDL_BLENDMODE_NONE);
    ASSERT_EQ(SDL_BlitScaled(big, nullptr, small, nullptr), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(small->pixels)[2], 3);
    SDL_FreeSurface(big);
    EXPECT_FALSE(blocks.anyTaken()) << "given back with the surface";
    SDL_FreeSurface(small);
}

TEST_F(SdlAllocationRoute, ReallocatingABlockKeepsItsBytesAndGivesTheBlockBack) {
    ASSERT_TRUE(blocks.Prepare(2 * kMiB + PrefaultedBlocks::kSlack));
    auto* at = static_cast<uint8_t*>(SDL_malloc(2 * kMiB));
    ASSERT_NE(at, nullptr);
    ASSERT_TRUE(blocks.anyTaken());
    // A step of 4099 moves 3 bytes further into each 4096-byte page, and neighbouring samples
    // differ, so bytes copied to the wrong place would show.
    for (size_t i = 0; i < 2 * kMiB; i += 4099)
        at[i] = static_cast<uint8_t>(i % 251);
    auto* grown = static_cast<uint8_t*>(SDL_realloc(at, 3 * kMiB));
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(blocks.anyTaken());
    for (size_t i = 0; i < 2 * kMiB; i += 4099)
        ASSERT_EQ(grown[i], static_cast<uint8_t>(i % 251)) << i;
    SDL_free(grown);

    ASSERT_TRUE(blocks.Prepare(2 * kMiB + PrefaultedBlocks::kSlack));
    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(2, kMiB));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(blocks.anyTaken());
    // Lies in the second of the two 1 MiB elements, so the zeroing must cover count × size and not
    // just one element.
    EXPECT_EQ(zeroed[kMiB + 12345], 0);
    SDL_free(zeroed);
    EXPECT_FALSE(blocks.anyTaken());
    SDL_free(SDL_realloc(nullptr, 16));  // plain allocations pass straight through
}

}  // namespace
}  // namespace engine
