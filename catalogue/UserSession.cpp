/*
 * Makes the session record from an address and a password and answers questions from it. The
 * address can be decoded again, while the password can only be checked against its hash.
 */
#include "catalogue/UserSession.h"

#include "engine/device/PasswordHash.h"
#include "engine/text/Base64.h"

namespace scooter {

UserSession::UserSession(std::string_view email, std::string_view password)
    : id(Base64Encode(std::string(ID_PREFIX) + std::string(email))),
      session(engine::PasswordHash::Hash(password)) {}

std::string UserSession::Id() const {
  // Text that is not Base64 decodes to an empty string, which the length check below then turns
  // away before substr could throw.
  std::string text = Base64Decode(id);
  // The prefix is ASCII, so its characters are its bytes.
  if (text.size() < ID_PREFIX.size()) return {};
  return text.substr(ID_PREFIX.size());
}

bool UserSession::VerifySession(std::string_view password) const {
  return engine::PasswordHash::Verify(session, password);
}

std::string UserSession::Base64Encode(std::string_view plainText) {
  return engine::Base64::Encode(plainText);
}

std::string UserSession::Base64Decode(std::string_view base64EncodedData) {
  return engine::Base64::Decode(base64EncodedData).value_or(std::string());
}

}  // namespace scooter
