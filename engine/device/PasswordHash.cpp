/*
 * Turns passwords into Argon2id hashes, checks them and makes random secrets, all through
 * libsodium. There are two formats: a text that carries its own salt and parameters, and a raw
 * hash whose salt the caller keeps and which is checked by computing it again. A failed start of
 * libsodium makes hashing and checking return an ordinary failure, but ends the process when
 * random bytes are asked for.
 */
#include "engine/device/PasswordHash.h"

#include <sodium.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
// sodium_init is safe to call from several threads and more than once; the result is cached.
bool Ready() {
  // sodium_init returns 0 the first time, 1 when the library is already initialised and -1 on
  // failure, so both 0 and 1 count as ready.
  static const bool ready = sodium_init() >= 0;
  if (!ready) Log::Error("PasswordHash: libsodium could not be initialised");
  return ready;
}
}  // namespace

std::string PasswordHash::Hash(std::string_view password) {
  if (!Ready()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    Log::Error("PasswordHash: hashing failed (out of memory)");
    return {};
  }
  // libsodium fills the rest of the buffer with zeros; building the string from a char pointer
  // stops at the first one, so no padding is stored.
  return std::string(out);
}

bool PasswordHash::Verify(std::string_view hashText, std::string_view password) {
  // The strict upper bound leaves room for the terminator: with a buffer of 128 bytes the longest
  // accepted text has 127.
  if (!Ready() || hashText.empty() || hashText.size() >= crypto_pwhash_STRBYTES) return false;
  // crypto_pwhash_str_verify wants a terminated string.
  char stored[crypto_pwhash_STRBYTES] = {};
  hashText.copy(stored, hashText.size());
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

std::optional<std::string> PasswordHash::HashWithSalt(std::string_view password,
                                                      std::string_view salt) {
  static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);
  if (!Ready() || salt.size() != SALT_BYTES) return std::nullopt;
  std::string out(HASH_BYTES, '\0');
  // The raw result records neither limits nor algorithm, so changing these constants would make
  // raw hashes stored earlier fail to verify.
  if (crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()), out.size(), password.data(),
                    password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    Log::Error("PasswordHash: hashing failed (out of memory)");
    return std::nullopt;
  }
  return out;
}

bool PasswordHash::VerifyWithSalt(std::string_view password, std::string_view salt,
                                  std::string_view hash) {
  // sodium_memcmp reads HASH_BYTES from both sides without knowing their sizes, so a shorter
  // `hash` must be turned away first.
  if (hash.size() != HASH_BYTES) return false;
  auto computed = HashWithSalt(password, salt);
  return computed && sodium_memcmp(computed->data(), hash.data(), HASH_BYTES) == 0;
}

std::string PasswordHash::RandomBytes(size_t count) {
  std::string out(count, '\0');
  if (!Ready()) std::abort();  // no secure randomness: nothing secret may be made
  randombytes_buf(out.data(), out.size());
  return out;
}

std::string PasswordHash::RandomToken(size_t bytes) {
  std::string raw = RandomBytes(bytes);
  // The macro counts the terminating NUL: 32 bytes need 44 characters here, of which 43 remain
  // after the resize.
  std::string out(sodium_base64_ENCODED_LEN(raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                    raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace engine
