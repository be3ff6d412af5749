#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Salted, deliberately slow password hashes (Argon2id at libsodium's interactive limits) and
// random secrets. The one place passwords are hashed: the configurator's session verifier and
// the reference server both use it.
class PasswordHash {
 public:
  static constexpr size_t SALT_BYTES = 16;
  static constexpr size_t HASH_BYTES = 32;

  // A self-describing hash text ("$argon2id$v=19$m=...,t=...,p=...$salt$hash") with a fresh
  // random salt inside. Empty when hashing failed (out of memory).
  static std::string Hash(std::string_view password);
  // Whether `password` produces `hashText`; false for an empty or malformed hash text.
  static bool Verify(std::string_view hashText, std::string_view password);

  // The raw hash of `password` under a given salt of SALT_BYTES bytes, HASH_BYTES long; for
  // records that keep the salt and the hash apart. Nothing when the salt has the wrong size or
  // hashing failed.
  static std::optional<std::string> HashWithSalt(std::string_view password, std::string_view salt);
  // Constant-time comparison of HashWithSalt(password, salt) with `hash`.
  static bool VerifyWithSalt(std::string_view password, std::string_view salt,
                             std::string_view hash);

  // `count` bytes from the system's secure random source.
  static std::string RandomBytes(size_t count);
  static std::string NewSalt() { return RandomBytes(SALT_BYTES); }
  // `bytes` random bytes written as URL-safe Base64 without padding ("A-Za-z0-9-_"); 32 bytes
  // give 43 characters.
  static std::string RandomToken(size_t bytes = 32);
};

}  // namespace engine
