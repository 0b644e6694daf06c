#pragma once
// Libraries that most runs do without, loaded when first needed instead of linked: a linked
// library costs every start its relocations and start-up code (resident memory for the life of
// the program) even when nothing calls it. The library is found as the dynamic linker would find
// a linked one, and stays loaded (`Held` unloads it again).
#include <dlfcn.h>

namespace shared_library {

// Null when the library cannot be loaded.
inline void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// A library loaded for as long as the object lives: for code used in short bursts, so that a
// program waiting in between maps none of it.
class Held {
 public:
  explicit Held(const char* soname) : library_(Open(soname)) {}
  ~Held() {
    if (library_) dlclose(library_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  void* Get() const { return library_; }

 private:
  void* library_;
};

// Looks `name` up in `library` and the libraries it depends on; false when it is not there.
template <typename Fn>
bool Find(void* library, const char* name, Fn& into) {
  into = reinterpret_cast<Fn>(dlsym(library, name));
  return into != nullptr;
}

}  // namespace shared_library

// A table of a library's functions, one member per name of LIST, which is a macro taking a macro
// and applying it to each function name: #define LIST(F) F(first) F(second).
#define ZENTAK_LIBRARY_MEMBER(name) decltype(&::name) name;
#define ZENTAK_LIBRARY_TABLE(Table, LIST) \
  struct Table {                          \
    LIST(ZENTAK_LIBRARY_MEMBER)           \
  };

// `ZENTAK_LIBRARY_FILL(library, table, LIST)`: true when every function of LIST was found in
// `library` and set in `table`.
#define ZENTAK_LIBRARY_FIND(name) all = shared_library::Find(library, #name, table.name) && all;
#define ZENTAK_LIBRARY_FILL(library_, table_, LIST) \
  [library = (library_), &table = (table_)] {        \
    bool all = true;                                 \
    LIST(ZENTAK_LIBRARY_FIND)                        \
    return all;                                      \
  }()

// `const Table* Getter()`: loads `soname` and looks every function of LIST up on its first call;
// null from then on when the library or one of the functions is missing.
#define ZENTAK_LIBRARY_LOADER(Table, Getter, soname, LIST)                          \
  const Table* Getter() {                                                           \
    static const Table* const loaded = []() -> const Table* {                       \
      static Table table;                                                           \
      void* library = shared_library::Open(soname);                                 \
      return library && ZENTAK_LIBRARY_FILL(library, table, LIST) ? &table : nullptr; \
    }();                                                                            \
    return loaded;                                                                  \
  }
