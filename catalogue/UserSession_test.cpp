// The session record and the signed-in user record.
#include "catalogue/UserSession.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "catalogue/LocalUser.h"
#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/device/Files.h"
#include "engine/text/TextEncoding.h"

namespace scooter {
namespace {

TEST(UserSessionTest, KeepsTheAddressScrambledAndOnlyAVerifierOfThePassword) {
  testing::TempDataDir data;
  // The accented letter checks that text beyond ASCII survives Base64 and the file's encoding
  // unchanged.
  const std::string email = "rider@bücher.example";
  ASSERT_TRUE(SaveLoad::SaveToFile(UserSession(email, "ride on"), SaveLoad::DataFilename));

  UserSession read;
  ASSERT_TRUE(SaveLoad::LoadFromFile(read, SaveLoad::DataFilename));
  EXPECT_EQ(read.Id(), email);
  EXPECT_EQ(UserSession::Base64Decode(read.id), std::string(UserSession::ID_PREFIX) + email);
  EXPECT_TRUE(read.VerifySession("ride on"));
  // The password is compared exactly; a trailing space makes it another one.
  EXPECT_FALSE(read.VerifySession("ride on "));
  EXPECT_FALSE(read.VerifySession(""));

  // Neither the address nor the password is in the file as text.
  auto bytes = engine::Files::ReadAllBytes(SaveLoad::PathOf(SaveLoad::DataFilename));
  ASSERT_TRUE(bytes);
  // The file holds UTF-16, so it is converted first: in the raw bytes a search for plain text
  // would find nothing and the checks below would pass for the wrong reason.
  auto text = engine::TextEncoding::Utf16LEToUtf8(*bytes);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("rider"), std::string::npos) << *text;
  EXPECT_EQ(text->find("ride on"), std::string::npos) << *text;
  // The record starts right at the first character, with "id" as its first member and no white
  // space.
  EXPECT_EQ(text->find("{\"id\":\""), 0u) << *text;

  // The same password twice gives two different records: each has its own salt.
  EXPECT_NE(UserSession(email, "ride on").session, read.session);
}

TEST(UserSessionTest, EmptyOrForeignRecordsNeitherNameAUserNorVerify) {
  UserSession empty;
  EXPECT_EQ(empty.Id(), "");
  // An empty verifier matches no password, not even the empty one.
  EXPECT_FALSE(empty.VerifySession(""));
  UserSession foreign;
  foreign.id = "not base64!";
  foreign.session = "plain password";
  EXPECT_EQ(foreign.Id(), "");
  EXPECT_FALSE(foreign.VerifySession("plain password"));
  // Valid Base64, but its 5 bytes are shorter than the 23 of the prefix, so no address can follow.
  foreign.id = UserSession::Base64Encode("short");
  EXPECT_EQ(foreign.Id(), "");
}

TEST(LocalUserTest, EveryTextMustBePresentAndTheFirstMissingOneIsNamed) {
  using T = std::optional<std::string>;
  struct Case {
    T token, first, last, email;
    const char* named;
  };
  // The checks run in the order token, first name, last name, email: the first case lacks all four
  // and names only the token. In the last case the empty last name counts as present, so the email
  // is named.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "token"},
      {"tok", std::nullopt, std::nullopt, "a@b.cd", "first_name"},
      {"tok", "Kai", std::nullopt, std::nullopt, "last_name"},
      {"tok", "Kai", "", std::nullopt, "email"},
  };
  for (const Case& c : cases) {
    try {
      LocalUser(1, c.token, c.first, c.last, c.email);
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << "accepted without " << c.named;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.named);
    }
  }
  // Empty names are accepted, as only an absent text is refused.
  LocalUser user(7, "tok", "", "", "a@b.cd");
  EXPECT_EQ(user.Id(), 7);
  EXPECT_EQ(user.Token(), "tok");
  EXPECT_EQ(user.First_name(), "");
  EXPECT_EQ(user.Email(), "a@b.cd");
}

}  // namespace
}  // namespace scooter
