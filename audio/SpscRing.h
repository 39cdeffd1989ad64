#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace audio {

// Lock-free ring buffer for exactly one producer thread and one consumer thread.
// Capacity is rounded up to a power of two. Storage is allocated once, in the constructor,
// so push and pop are safe to call from the audio callback.
template <typename T> class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SpscRing(std::size_t minCapacity) : mask_(roundUp(minCapacity) - 1) {
        data_ = std::make_unique<T[]>(mask_ + 1);
    }

    std::size_t capacity() const { return mask_ + 1; }

    // Producer thread. Writes as many items as fit; returns how many were written.
    std::size_t push(std::span<const T> items) noexcept {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t r = read_.load(std::memory_order_acquire);
        const std::size_t n = std::min(items.size(), capacity() - (w - r));
        for (std::size_t i = 0; i < n; ++i) {
            data_[(w + i) & mask_] = items[i];
        }
        write_.store(w + n, std::memory_order_release);
        return n;
    }

    // Producer thread. Free space.
    std::size_t writable() const noexcept {
        return capacity() -
               (write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
    }

    // Consumer thread. Reads up to out.size() items; returns how many were read.
    std::size_t pop(std::span<T> out) noexcept {
        const std::size_t r = read_.load(std::memory_order_relaxed);
        const std::size_t w = write_.load(std::memory_order_acquire);
        const std::size_t n = std::min(out.size(), w - r);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = data_[(r + i) & mask_];
        }
        read_.store(r + n, std::memory_order_release);
        return n;
    }

    // Consumer thread. Items waiting to be read.
    std::size_t readable() const noexcept {
        return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
    }

    // Any thread. Items read since the ring was made.
    std::size_t taken() const noexcept { return read_.load(std::memory_order_acquire); }

private:
    static std::size_t roundUp(std::size_t n) {
        std::size_t c = 1;
        while (c < n) {
            c <<= 1;
        }
        return c;
    }

    const std::size_t mask_;
    std::unique_ptr<T[]> data_;
    // Separate cache lines so the two threads do not fight over one line.
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

} // namespace audio
