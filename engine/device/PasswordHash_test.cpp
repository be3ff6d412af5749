#include "engine/device/PasswordHash.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(PasswordHashTest, HashVerifiesItsPasswordOnly) {
  std::string h = PasswordHash::Hash("correct horse");
  ASSERT_FALSE(h.empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(h.rfind("$argon2id$", 0), 0u) << h;
  EXPECT_EQ(h.find("correct horse"), std::string::npos);
  EXPECT_TRUE(PasswordHash::Verify(h, "correct horse"));
  EXPECT_FALSE(PasswordHash::Verify(h, "correct horsE"));
  EXPECT_FALSE(PasswordHash::Verify(h, ""));
}

TEST(PasswordHashTest, TwoHashesOfOnePasswordDiffer) {
  std::string a = PasswordHash::Hash("pw");
  std::string b = PasswordHash::Hash("pw");
  EXPECT_NE(a, b);  // fresh salt each time
  EXPECT_TRUE(PasswordHash::Verify(a, "pw"));
  EXPECT_TRUE(PasswordHash::Verify(b, "pw"));
}

TEST(PasswordHashTest, MalformedHashTextsNeverVerify) {
  // The empty and the 500 character text fail Verify's own size checks; the other two get as far
  // as libsodium, which cannot parse them.
  for (std::string bad :
       {std::string(), std::string("pw"), std::string("$argon2id$v=19$"), std::string(500, 'x')})
    EXPECT_FALSE(PasswordHash::Verify(bad, "pw")) << bad;
}

TEST(PasswordHashTest, SaltedHashIsDeterministicPerSalt) {
  std::string salt = PasswordHash::NewSalt();
  ASSERT_EQ(salt.size(), PasswordHash::SALT_BYTES);
  auto h1 = PasswordHash::HashWithSalt("secret", salt);
  auto h2 = PasswordHash::HashWithSalt("secret", salt);
  ASSERT_TRUE(h1 && h2);
  EXPECT_EQ(h1->size(), PasswordHash::HASH_BYTES);
  EXPECT_EQ(*h1, *h2);
  auto other = PasswordHash::HashWithSalt("secret", PasswordHash::NewSalt());
  ASSERT_TRUE(other);
  EXPECT_NE(*h1, *other);

  EXPECT_TRUE(PasswordHash::VerifyWithSalt("secret", salt, *h1));
  EXPECT_FALSE(PasswordHash::VerifyWithSalt("Secret", salt, *h1));
  // Dropping one byte leaves 31, so the size check answers before anything is hashed.
  EXPECT_FALSE(PasswordHash::VerifyWithSalt("secret", salt, h1->substr(1)));
  EXPECT_FALSE(PasswordHash::HashWithSalt("secret", "short"));
}

TEST(PasswordHashTest, RandomTokensAreUrlSafeAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string t = PasswordHash::RandomToken();
    EXPECT_EQ(t.size(), 43u);
    EXPECT_EQ(
        t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos)
        << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 50u);
  // Each character carries 6 bits: 3 bytes are 24 bits and fill exactly 4 characters, while 32
  // bytes are 256 bits and need 43.
  EXPECT_EQ(PasswordHash::RandomToken(3).size(), 4u);
  EXPECT_EQ(PasswordHash::RandomBytes(7).size(), 7u);
  EXPECT_NE(PasswordHash::RandomBytes(16), PasswordHash::RandomBytes(16));
}

}  // namespace
}  // namespace engine
