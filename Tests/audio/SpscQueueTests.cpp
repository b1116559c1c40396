// The queue between the main thread and the mixer: bounded, ordered, and safe across two threads.
#include <gtest/gtest.h>

#include <thread>

#include "Engine/audio/SpscQueue.h"

namespace engine {
namespace {

TEST(SpscQueue, HoldsItsCapacityInOrder) {
    SpscQueue<int, 4> q;
    int out = 0;
    EXPECT_FALSE(q.Pop(out));
    EXPECT_EQ(q.Peek(), nullptr);
    // All four pushes must be taken, so SpscQueue<int, 4> really holds four items and keeps no
    // slot empty to tell full from empty.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(q.Push(i));
    EXPECT_FALSE(q.Push(99));  // full: refused, not overwritten
    ASSERT_NE(q.Peek(), nullptr);
    EXPECT_EQ(*q.Peek(), 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.Pop(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_FALSE(q.Pop(out));
    EXPECT_TRUE(q.Push(5));  // wraps around
    ASSERT_TRUE(q.Pop(out));
    EXPECT_EQ(out, 5);
}

TEST(SpscQueue, TwoThreadsPassEveryItemOnceInOrder) {
    struct Item {
        uint64_t seq;
        uint64_t check;
    };
    // 300000 items through 64 slots take the ring round more than 4600 times.
    SpscQueue<Item, 64> q;
    constexpr uint64_t kItems = 300000;
    std::thread producer([&] {
        for (uint64_t i = 0; i < kItems;) {
            // The counter moves on only when the push is accepted, so an item refused by a full
            // queue is offered again and none is skipped.
            if (q.Push({i, i * 2654435761u}))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    uint64_t expected = 0;
    bool ordered = true;
    while (expected < kItems) {
        Item it{};
        if (!q.Pop(it)) {
            std::this_thread::yield();
            continue;
        }
        // The second field is worked out again from the first, so an item read half written shows
        // even when its number is right.
        if (it.seq != expected || it.check != it.seq * 2654435761u) ordered = false;
        ++expected;
    }
    // The size is exact only once neither thread touches the queue, so the join comes first.
    producer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(q.SizeApprox(), 0u);
}

}  // namespace
}  // namespace engine
