#include "update/crypto_library.h"

#include <openssl/opensslv.h>

#include "common/shared_library.h"

namespace update {
namespace {

#define ZENTAK_TEXT(x) #x
#define ZENTAK_VERSION_TEXT(x) ZENTAK_TEXT(x)
// The soname of the major version the program was built against.
constexpr char kSoname[] = "libcrypto.so." ZENTAK_VERSION_TEXT(OPENSSL_VERSION_MAJOR);

const CryptoLibrary* Load() {
  static CryptoLibrary crypto;
  void* library = shared_library::Open(kSoname);
  if (!library) return nullptr;
  bool all = true;
#define ZENTAK_CRYPTO_FIND(name) all = shared_library::Find(library, #name, crypto.name) && all;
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
