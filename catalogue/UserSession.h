#pragma once

#include <string>
#include <string_view>

namespace scooter {

// The session record kept on the device while a user is signed in, so that the account
// screen can check the current password before it sends a change. It never holds the
// password: `session` is a salted, deliberately slow hash of it (Argon2id, self-describing
// text with its salt and hash in Base64), and `id` is the address in scrambled form.
class UserSession {
 public:
  // Put before the address in `id`; 23 ASCII letters and digits.
  static constexpr std::string_view ID_PREFIX = "ScooterRackRiderSession";
  static_assert(ID_PREFIX.size() == 23);

  std::string id;       // Base64 of the UTF-8 text ID_PREFIX followed by the address
  std::string session;  // the password verifier

  UserSession() = default;
  UserSession(std::string_view email, std::string_view password);

  // The address kept in `id`; empty when `id` is not such a text.
  std::string Id() const;
  // Whether `password` is the one the record was made with.
  bool VerifySession(std::string_view password) const;

  static std::string Base64Encode(std::string_view plainText);
  // Empty when the text is not Base64.
  static std::string Base64Decode(std::string_view base64EncodedData);

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("session", session);
  }
};

}  // namespace scooter
