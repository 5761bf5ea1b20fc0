// Allocator for large work arrays (hundreds of megabytes, refilled again
// and again, as in the accelerator writer): blocks of 2 MiB and more are mapped
// on their own, aligned to 2 MiB and marked for huge pages, so that filling
// them takes one page fault per 2 MiB instead of one per 4 KiB, and the
// radix sorts' scattered stores miss the TLB far less. Elements are
// default-initialised: resizing a vector of plain structs does not clear
// memory that is about to be overwritten.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace koten {

template <class T>
struct BigBufferAllocator {
    using value_type = T;
    static constexpr std::size_t kHuge = std::size_t{2} << 20;

    BigBufferAllocator() = default;
    template <class U>
    BigBufferAllocator(const BigBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHuge) return static_cast<T*>(::operator new(bytes));
        const std::size_t length = RoundUp(bytes);
        // Mapped one huge page longer, then trimmed to an aligned start.
        void* p = ::mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        const auto raw = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t start = (raw + kHuge - 1) & ~(kHuge - 1);
        if (start > raw) ::munmap(p, start - raw);
        if (raw + kHuge > start) ::munmap(reinterpret_cast<void*>(start + length), raw + kHuge - start);
        ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);  // a hint: fine if refused
        return reinterpret_cast<T*>(start);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHuge)
            ::operator delete(p);
        else
            ::munmap(p, RoundUp(bytes));
    }

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const BigBufferAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const BigBufferAllocator<U>&) const noexcept {
        return false;
    }

private:
    static std::size_t RoundUp(std::size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }
};

}  // namespace koten
