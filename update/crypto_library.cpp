#include "update/crypto_library.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

namespace update {
namespace {

#define ZENTAK_TEXT(x) #x
#define ZENTAK_VERSION_TEXT(x) ZENTAK_TEXT(x)
// The soname of the major version the program was built against.
constexpr char kSoname[] = "libcrypto.so." ZENTAK_VERSION_TEXT(OPENSSL_VERSION_MAJOR);

template <typename Fn>
bool Find(void* library, const char* name, Fn& into) {
  into = reinterpret_cast<Fn>(dlsym(library, name));
  return into != nullptr;
}

const CryptoLibrary* Load() {
  static CryptoLibrary crypto;
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  bool all = true;
#define ZENTAK_CRYPTO_FIND(name) all = Find(library, #name, crypto.name) && all;
  ZENTAK_CRYPTO_FUNCTIONS(ZENTAK_CRYPTO_FIND)
#undef ZENTAK_CRYPTO_FIND
  return all ? &crypto : nullptr;
}

}  // namespace

const CryptoLibrary* Crypto() {
  static const CryptoLibrary* const loaded = Load();
  return loaded;
}

}  // namespace update
