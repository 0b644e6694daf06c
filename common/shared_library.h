#pragma once
// Libraries that most runs do without, loaded when first needed instead of linked: a linked
// library costs every start its relocations and start-up code (resident memory for the life of
// the program) even when nothing calls it. The library is found as the dynamic linker would find
// a linked one, and stays loaded.
#include <dlfcn.h>

namespace shared_library {

// Null when the library cannot be loaded.
inline void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Looks `name` up in `library` and the libraries it depends on; false when it is not there.
template <typename Fn>
bool Find(void* library, const char* name, Fn& into) {
  into = reinterpret_cast<Fn>(dlsym(library, name));
  return into != nullptr;
}

}  // namespace shared_library
