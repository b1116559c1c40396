#pragma once
// A bounded lock-free queue between exactly one producer thread and one consumer thread:
// how the main thread talks to the mixer, and how stream blocks travel between the decoder
// and the mixer. Neither side ever waits or allocates.
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied by value between threads");

public:
    // Producer side; false when the queue is full (the item is not taken).
    bool Push(const T& item) {
        size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) == Capacity) return false;
        _items[head & kMask] = item;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side; false when the queue is empty.
    bool Pop(T& out) {
        size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) return false;
        out = _items[tail & kMask];
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest item without taking it, or null when empty.
    const T* Peek() const {
        size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) return nullptr;
        return &_items[tail & kMask];
    }

    // Either side; exact only when the other side is idle.
    size_t SizeApprox() const {
        return _head.load(std::memory_order_acquire) - _tail.load(std::memory_order_acquire);
    }
    static constexpr size_t capacity() { return Capacity; }

private:
    static constexpr size_t kMask = Capacity - 1;
    // Head and tail on their own cache lines so the two threads do not share one.
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
    alignas(64) std::array<T, Capacity> _items{};
};

}  // namespace engine
