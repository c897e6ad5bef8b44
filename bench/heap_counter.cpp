/*
 * Wraps the C allocation functions with counters and passes the work to glibc's own entry points,
 * as calling the plain names would recurse.
 */
#include "heap_counter.h"

#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
}

volatile long heapAllocations = 0;
volatile long heapLiveBlocks = 0;

static void countLive(long change)
{
    __atomic_add_fetch(&heapLiveBlocks, change, __ATOMIC_RELAXED);
}

extern "C" void *malloc(size_t size)
{
    // Counted before the call, so a failed request counts too.
    heapAllocations = heapAllocations + 1;
    void *p = __libc_malloc(size);
    if (p != nullptr)
        countLive(1);
    return p;
}
extern "C" void *calloc(size_t count, size_t size)
{
    heapAllocations = heapAllocations + 1;
    void *p = __libc_calloc(count, size);
    if (p != nullptr)
        countLive(1);
    return p;
}
extern "C" void *realloc(void *p, size_t size)
{
    heapAllocations = heapAllocations + 1;
    void *q = __libc_realloc(p, size);
    // A resized block stays one live block, and a failed resize leaves the old one allocated: no
    // change for either.
    if (p == nullptr && q != nullptr)
        countLive(1);
    else if (p != nullptr && size == 0)
        countLive(-1);   // freed, as glibc does
    return q;
}
extern "C" void free(void *p)
{
    // Freeing null releases nothing.
    if (p != nullptr)
        countLive(-1);
    __libc_free(p);
}
