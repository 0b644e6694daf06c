#pragma once
// The few libcrypto functions the program uses, loaded with the first verification, digest or
// signature rather than linked: linked, every start pays libcrypto's relocations (about 1.4 MB
// resident for the life of the program) though most runs never verify anything.
#include <openssl/evp.h>

#include "common/shared_library.h"

namespace update {

// Each function once: the members below and the names looked up.
#define ZENTAK_CRYPTO_FUNCTIONS(F)                                                             \
  F(EVP_MD_CTX_new) F(EVP_MD_CTX_free) F(EVP_sha256) F(EVP_DigestInit_ex) F(EVP_DigestUpdate) \
  F(EVP_DigestFinal_ex) F(EVP_PKEY_new_raw_public_key) F(EVP_PKEY_new_raw_private_key)        \
  F(EVP_PKEY_get_raw_public_key) F(EVP_PKEY_free) F(EVP_DigestVerifyInit) F(EVP_DigestVerify) \
  F(EVP_DigestSignInit) F(EVP_DigestSign)

ZENTAK_LIBRARY_TABLE(CryptoLibrary, ZENTAK_CRYPTO_FUNCTIONS)

// libcrypto's functions, loaded on the first call; null when the library or one of them is
// missing, and then nothing verifies.
const CryptoLibrary* Crypto();

}  // namespace update
