#pragma once
// Include in one benchmark file only: it replaces the process's malloc, calloc and realloc.
#include <atomic>
#include <cstddef>

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of the process is counted, Qt's (malloc) and the standard library's (operator
// new, which calls malloc) alike, so a benchmark can tell how many its loop made. glibc's own
// entry points do the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

