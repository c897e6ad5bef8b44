/*
 * Stands in for the C allocator: each allocation request raises one running total, then goes on to
 * glibc.
 */
#include "heap_counter.h"

#include <cstddef>

extern "C" {
// Calling plain malloc from the replacements would re-enter them without end.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
}

volatile long heapAllocations = 0;

extern "C" void *malloc(size_t size)
{
    heapAllocations = heapAllocations + 1;
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size)
{
    heapAllocations = heapAllocations + 1;
    return __libc_calloc(count, size);
}
extern "C" void *realloc(void *p, size_t size)
{
    // Counts even when the block is resized in place.
    heapAllocations = heapAllocations + 1;
    return __libc_realloc(p, size);
}
extern "C" void free(void *p)
{
    __libc_free(p);
}
