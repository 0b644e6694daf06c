/*
 * Reads, writes and checks the signed text manifests that go with downloaded files, and hashes
 * files and bytes to compare them with a manifest. SignedManifestText puts together the body that
 * ManifestBody makes and a hex signature line. ReadSignedManifest reads the same lines back in the
 * same fixed order and checks the signature over the body's exact bytes. Sha256Stream wraps a
 * digest context taken through Crypto(), and all the hashing helpers use it. FileMatchesManifest
 * and BytesMatchManifest compare the size first and the SHA-256 second.
 */
#include "update/signed_manifest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "update/crypto_library.h"

namespace update {
namespace {

// One buffer of this size is reused for every read in Sha256OfDescriptor.
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr char kSignatureKey[] = "signature=";

// The header keeps the context as void*, and this casts it back for each library call.
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }

// The next line of `text` from `pos` (without its "\n"); none when no "\n" ends it.
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& pos) {
  // A last line with no "\n" after it gives none, so a manifest must end with a newline. Each call
  // moves pos just past the newline it consumed.
  const std::size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(pos, end - pos);
  pos = end + 1;
  return line;
}

// The value of "key=value", none when the line carries another key.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
  // The '=' must come right after the key. With key "size", "size=12" gives "12", but "sizes=12"
  // fails because the character after the key is 's'.
  if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != '=')
    return std::nullopt;
  return line.substr(key.size() + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // only lower case: one spelling per value
}

bool ReadHex(std::string_view hex, std::uint8_t* out, std::size_t size) {
  // The text must have exactly two digits per byte, so a 64-byte signature needs 128 digits. "0a"
  // gives 0*16+10 = 10.
  if (hex.size() != size * 2) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = std::uint8_t(hi * 16 + lo);
  }
  return true;
}

// Control characters are rejected, so a line that ends in "\r\n" keeps the '\r' in its value and
// fails here.
bool PlainValue(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

// The tag runs up to the first wildcard character, or is the whole mask when there is none, and
// loses any trailing '-', '.' or '_'. "Pad-X1-*.bin" gives "Pad-X1-", then "Pad-X1", then
// "firmware Pad-X1".
std::string FirmwareKind(std::string_view fileMask) {
  std::string_view tag = fileMask.substr(0, fileMask.find_first_of("?*["));
  while (!tag.empty() && (tag.back() == '-' || tag.back() == '.' || tag.back() == '_'))
    tag.remove_suffix(1);
  return "firmware " + std::string(tag);
}

// Only lower-case digits are written, because HexValue reads no other spelling.
std::string HexText(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 15];
  }
  return hex;
}

// The field order here must match the order in which ReadSignedManifest reads the fields. The hash
// always takes 64 digits.
std::string ManifestBody(const Manifest& m) {
  return std::string(kManifestHeader) + "\nfile=" + m.file + "\nversion=" + m.version +
         "\nsize=" + std::to_string(m.size) + "\nsha256=" + HexText(m.sha256.data(), 32) +
         "\nkind=" + m.kind + "\n";
}

// The signature is written as raw bytes in hex. ReadSignedManifest accepts only exactly 64 bytes.
std::string SignedManifestText(const Manifest& manifest, std::string_view signature) {
  return ManifestBody(manifest) + kSignatureKey +
         HexText(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size()) +
         "\n";
}

// Each field must come in its fixed place, as its own line, with a plain value. A missing,
// reordered, repeated or extra line gives none.
std::optional<Manifest> ReadSignedManifest(std::string_view text, const PublicKey& key) {
  std::size_t pos = 0;
  auto header = NextLine(text, pos);
  if (!header || *header != kManifestHeader) return std::nullopt;
  Manifest m;
  std::optional<std::string_view> value;
  // Every call consumes one line through the shared pos and leaves the line's value in value for
  // the caller.
  auto field = [&](std::string_view name) {
    auto line = NextLine(text, pos);
    value = line ? ValueOf(*line, name) : std::nullopt;
    return value && PlainValue(*value);
  };
  if (!field("file")) return std::nullopt;
  m.file = std::string(*value);
  if (!field("version")) return std::nullopt;
  m.version = std::string(*value);
  if (!field("size")) return std::nullopt;
  // from_chars into the unsigned field rejects signs, overflow and trailing characters. The check
  // for a leading '0' also rejects "0" and "007", so each size has only one spelling.
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), m.size);
  if (error != std::errc() || end != value->data() + value->size() || (*value)[0] == '0')
    return std::nullopt;
  if (!field("sha256") || !ReadHex(*value, m.sha256.data(), m.sha256.size())) return std::nullopt;
  if (!field("kind")) return std::nullopt;
  m.kind = std::string(*value);
  // pos now stands just after the kind line's newline, so the signed bytes run from the header
  // through that newline.
  const std::size_t signedBytes = pos;
  // The signature line must be the last bytes of the text.
  if (!field("signature") || pos != text.size()) return std::nullopt;
  std::uint8_t signature[64];
  if (!ReadHex(*value, signature, sizeof signature)) return std::nullopt;
  // The signature is checked only after every field has parsed.
  if (!VerifySignature(key, text.substr(0, signedBytes),
                       std::string_view(reinterpret_cast<const char*>(signature), sizeof signature)))
    return std::nullopt;
  return m;
}

// ctx_ stays null when the crypto library is unavailable or initialisation fails. After that, Add
// does nothing and Finish returns all zeros.
Sha256Stream::Sha256Stream() : ctx_(Crypto() ? Crypto()->EVP_MD_CTX_new() : nullptr) {
  if (ctx_ && Crypto()->EVP_DigestInit_ex(Ctx(ctx_), Crypto()->EVP_sha256(), nullptr) != 1) {
    Crypto()->EVP_MD_CTX_free(Ctx(ctx_));
    ctx_ = nullptr;
  }
}

Sha256Stream::~Sha256Stream() {
  if (ctx_) Crypto()->EVP_MD_CTX_free(Ctx(ctx_));
}

void Sha256Stream::Add(std::string_view data) {
  // A failed update frees the context, so later Adds are skipped and Finish yields zeros.
  if (ctx_ && Crypto()->EVP_DigestUpdate(Ctx(ctx_), data.data(), data.size()) != 1) {
    Crypto()->EVP_MD_CTX_free(Ctx(ctx_));
    ctx_ = nullptr;
  }
}

Sha256 Sha256Stream::Finish() {
  Sha256 digest{};
  unsigned int size = 0;
  // A context that failed gives all zeros, which no manifest of a real file holds.
  if (ctx_ && Crypto()->EVP_DigestFinal_ex(Ctx(ctx_), digest.data(), &size) != 1) digest = {};
  return digest;
}

Sha256 Sha256Of(std::string_view data) {
  Sha256Stream stream;
  stream.Add(data);
  return stream.Finish();
}

std::optional<Sha256> Sha256OfDescriptor(int fd) {
  // Rewinding makes the hash cover the whole file even if the descriptor was read before. A
  // descriptor that cannot seek to 0 gives none.
  if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
  Sha256Stream stream;
  std::vector<char> block(kBlockBytes);
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    // A read interrupted by a signal is retried rather than treated as failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    stream.Add(std::string_view(block.data(), std::size_t(n)));
  }
  return stream.Finish();
}

std::optional<Sha256> Sha256OfFile(const std::filesystem::path& file) {
  // O_NOFOLLOW makes the open fail when the final path component is a symlink.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<Sha256> digest = Sha256OfDescriptor(fd);
  ::close(fd);
  return digest;
}

bool FileMatchesManifest(const std::filesystem::path& file, const Manifest& manifest) {
  std::error_code ec;
  // The size is compared before the file is hashed. When file_size fails, ec is set and the result
  // is false.
  if (std::filesystem::file_size(file, ec) != manifest.size || ec) return false;
  const std::optional<Sha256> digest = Sha256OfFile(file);
  return digest && *digest == manifest.sha256;
}

bool BytesMatchManifest(std::string_view bytes, const Manifest& manifest) {
  // && means the hash is computed only when the sizes already match.
  return bytes.size() == manifest.size && Sha256Of(bytes) == manifest.sha256;
}

}  // namespace update
