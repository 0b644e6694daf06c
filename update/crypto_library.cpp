#include "update/crypto_library.h"

#include <openssl/opensslv.h>

#include "common/shared_library.h"

namespace update {
namespace {

#define ZENTAK_TEXT(x) #x
#define ZENTAK_VERSION_TEXT(x) ZENTAK_TEXT(x)
// The soname of the major version the program was built against.
constexpr char kSoname[] = "libcrypto.so." ZENTAK_VERSION_TEXT(OPENSSL_VERSION_MAJOR);

}  // namespace

ZENTAK_LIBRARY_LOADER(CryptoLibrary, Crypto, kSoname, ZENTAK_CRYPTO_FUNCTIONS)

}  // namespace update
