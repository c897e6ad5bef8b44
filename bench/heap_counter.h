// Counts every heap allocation of the benchmark process (malloc, calloc and
// realloc are replaced for the whole executable).
#pragma once

extern volatile long heapAllocations;
