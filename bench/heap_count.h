#pragma once
// Counts every byte a benchmark program takes from the heap through operator new, so that one
// call's or one load's peak shows all it needed: `bench_heap::heap.live` is what is held now,
// `heap.peak` the most held since it was last set (a benchmark sets it to `live` before the work
// it measures). Allocated and Freed let a program count other allocators too (GMP's).
//
// This header replaces the program's global operator new and delete: include it from the one
// source file of a benchmark program, never from two in the same program. Benchmarks run on one
// thread, so plain counters do, and they add nothing measurable to the timed calls.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_heap {

struct HeapCount {
    std::int64_t live = 0;
    std::int64_t peak = 0;
};
inline constinit HeapCount heap{};

inline void Allocated(std::size_t bytes) {
    heap.live += static_cast<std::int64_t>(bytes);
    if (heap.live > heap.peak) heap.peak = heap.live;
}

inline void Freed(std::size_t bytes) { heap.live -= static_cast<std::int64_t>(bytes); }

// Each block from operator new carries its size in front, kept at the strictest fundamental
// alignment so the caller's part stays aligned.
inline constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

inline void* CountedNew(std::size_t bytes) {
    void* block = std::malloc(bytes + kSizeHeader);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = bytes;
    Allocated(bytes);
    return static_cast<char*>(block) + kSizeHeader;
}

inline void CountedDelete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - kSizeHeader;
    Freed(*static_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace bench_heap

void* operator new(std::size_t bytes) { return bench_heap::CountedNew(bytes); }
void* operator new[](std::size_t bytes) { return bench_heap::CountedNew(bytes); }
void operator delete(void* pointer) noexcept { bench_heap::CountedDelete(pointer); }
void operator delete[](void* pointer) noexcept { bench_heap::CountedDelete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { bench_heap::CountedDelete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { bench_heap::CountedDelete(pointer); }
