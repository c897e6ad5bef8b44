// Counts every heap allocation of the process that links it (malloc, calloc
// and realloc are replaced for the whole executable), and the blocks still
// allocated.
#pragma once

extern volatile long heapAllocations;
// Blocks allocated and not yet freed: grows with every malloc, calloc and
// realloc of no block, shrinks with every free and realloc to size 0.
extern volatile long heapLiveBlocks;
