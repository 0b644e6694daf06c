#pragma once
// Gives the heap's free pages back to the system: memory freed in the middle of the heap stays
// resident otherwise, which a program waiting in the tray should not keep.
#include <cstdlib>  // defines __GLIBC__ on the C library that has malloc_trim
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap {

inline void ReturnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace heap
