// Signing in and out, registering and changing the account, against the reference server on
// loopback, and against a stand-in where the answer itself is the point.
#include <gtest/gtest.h>

#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/UserSession.h"
#include "catalogue/testdata/AccountScene.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/StandInServer.h"
#include "engine/device/Files.h"
#include "engine/text/TextEncoding.h"

namespace scooter {
namespace {

using testing::Accounts;

// Reads the record back from disk, so the tests see what was really written. It is empty when the
// file cannot be loaded.
std::optional<UserSession> StoredSession() {
  UserSession s;
  if (!SaveLoad::LoadFromFile(s, SaveLoad::DataFilename)) return std::nullopt;
  return s;
}

// GoogleTest builds a new fixture for each test, so each one starts its own reference server.
struct ReferenceServerTest : ::testing::Test {
  testing::ReferenceServer reference{std::string(CATALOGUE_TESTDATA) + "/json"};
  const std::string& url() const { return reference.url(); }
};

// The address is registered in one mix of cases and used in another, and both the user and the
// stored record must come out in lower case.
TEST_F(ReferenceServerTest, MixedCaseSignInIsLowerCasedAndSignsInWithSessionRecord) {
  Accounts a(url());
  auto reg = a.Register("Rider", "Kai.Rider@Example.COM", "first secret");
  EXPECT_TRUE(reg.ok) << reg.message;
  EXPECT_EQ(reg.message, "Account created");

  a.Login("KAI.rider@example.com", "first secret");
  ASSERT_TRUE(a.t.api->LocalUser());
  const LocalUser& user = *a.t.api->LocalUser();
  EXPECT_EQ(user.Email(), "kai.rider@example.com");
  EXPECT_EQ(user.First_name(), "Rider");
  EXPECT_EQ(user.Last_name(), "Rider");
  EXPECT_GT(user.Id(), 0);
  // Well above the 20 characters up to which LoginCoroutine treats a token as a refusal.
  EXPECT_EQ(user.Token().size(), 43u);
  EXPECT_EQ(a.t.api->token, user.Token());
  EXPECT_TRUE(a.t.api->logged);
  EXPECT_TRUE(a.t.loggedIn->Value());
  // Registering raises nothing, so the single event comes from the sign-in.
  EXPECT_EQ(a.userChangedRaised, 1);
  EXPECT_EQ(a.Messages(), std::vector<std::string>{"Login Successful"});

  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Id(), "kai.rider@example.com");
  EXPECT_TRUE(session->VerifySession("first secret"));
  // Only the address is lower-cased. The password keeps its case, so a capital F must not match.
  EXPECT_FALSE(session->VerifySession("First secret"));
  // Looks through the raw file for the password's UTF-16LE bytes, to show that it is not stored as
  // readable text in that encoding.
  auto bytes = engine::Files::ReadAllBytes(SaveLoad::PathOf(SaveLoad::DataFilename));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->find(engine::TextEncoding::Utf8ToUtf16LE("secret")), std::string::npos);
}

// The server does answer here, so the message must be the one for wrong credentials and not the
// one for a missing connection.
TEST_F(ReferenceServerTest, AFailedSignInWritesTheSessionRecordButLeavesTheUserSignedOut) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Rider", "kai@example.com", "right").ok);
  a.Login("kai@example.com", "wrong");
  EXPECT_FALSE(a.t.api->LocalUser());
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 0);
  EXPECT_EQ(a.Messages(),
            std::vector<std::string>{"Login Failed \nWrong email address or password"});
  // Written before the answer is looked at.
  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Id(), "kai@example.com");
  // And an update without a signed-in user goes nowhere.
  EXPECT_EQ(a.RefusedUpdate("wrong"), "Error");
}

// Registration must leave the signed-in state, the event count and the disk as they were. The
// second attempt differs from the first only in the case of the address, and the server must still
// see a duplicate.
TEST_F(ReferenceServerTest, RegisteringNeitherSignsInNorWritesTheSessionAndReportsRefusals) {
  Accounts a(url());
  auto first = a.Register("Rider", "kai@example.com", "secret");
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 0);
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::DataFilename)));

  auto again = a.Register("Other", "KAI@example.com", "secret");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "An account with this email address already exists");
}

// Follows a password change through the local check, the stored record and the server. The record
// must switch to the new password at once, without another sign-in.
TEST_F(ReferenceServerTest, AccountUpdateChecksTheCurrentPasswordThenChangesNamesAndPassword) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Kai", "kai@example.com", "old pass").ok);
  a.Login("kai@example.com", "old pass");
  ASSERT_TRUE(a.t.api->logged);

  EXPECT_EQ(a.RefusedUpdate("not it"), "Incorrect current password");

  auto updated = a.Update("Kaia", "Rider", "old pass", "new pass");
  EXPECT_TRUE(updated.ok) << updated.message;
  EXPECT_EQ(updated.message, "Account updated");
  const LocalUser& user = *a.t.api->LocalUser();
  EXPECT_EQ(user.First_name(), "Kaia");
  EXPECT_EQ(user.Last_name(), "Rider");
  EXPECT_EQ(user.Email(), "kai@example.com");
  // The update rebuilds the user object but carries the token over, so it must still equal the one
  // ServerAPI holds.
  EXPECT_EQ(user.Token(), a.t.api->token);
  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->VerifySession("new pass"));
  EXPECT_FALSE(session->VerifySession("old pass"));

  // The server took both: a fresh sign-in needs the new password and brings the new name.
  a.t.api->LogoutRequest();
  // The old password must now be refused by the server itself, as signing in does not consult the
  // stored record.
  a.Login("kai@example.com", "old pass");
  EXPECT_FALSE(a.t.api->logged);
  a.Login("kai@example.com", "new pass");
  ASSERT_TRUE(a.t.api->logged);
  EXPECT_EQ(a.t.api->LocalUser()->First_name(), "Kaia");
}

// Undoes each thing a sign-in sets: the flag, the user, the token, the bound variable and the
// file.
TEST_F(ReferenceServerTest, SignOutClearsTheUserAndTheSessionAndUpdatesFailWithError) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Kai", "kai@example.com", "pass").ok);
  a.Login("kai@example.com", "pass");
  ASSERT_TRUE(a.t.api->logged);

  a.t.api->LogoutRequest();
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.api->LocalUser());
  EXPECT_EQ(a.t.api->token, "");
  EXPECT_FALSE(a.t.loggedIn->Value());
  // One event from the sign-in and one from the sign-out.
  EXPECT_EQ(a.userChangedRaised, 2);
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::DataFilename)));

  // The password is right, but the missing user is checked first, so the answer is the general
  // error and not the password message.
  EXPECT_EQ(a.RefusedUpdate("pass"), "Error");
}

// Nothing is expected to listen on this loopback port, so the request fails without an answer and
// the sign-in takes the missing connection path.
TEST(AccountsOfflineTest, SignInWithoutAServerReportsAMissingConnection) {
  Accounts a("http://127.0.0.1:1");
  a.Login("kai@example.com", "pass");
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_EQ(a.Messages(),
            std::vector<std::string>{"Login Failed \nInternet connection is missing"});
}

// Feeds fixed answers to the sign-in to pin down its edges: the token length on both sides of the
// limit, missing names, an id sent as a string, a body that is not JSON and a failing status with
// a good token.
TEST(LoginAnswerTest, TheTokenLengthAndTheTransportDecideTheSignIn) {
  struct Case {
    const char* name;
    int status;
    std::string answer;
    bool signedIn;
    const char* message;
  };
  // One token at the limit of 20 and one just past it, so a change of the comparison by one would
  // be noticed.
  const std::string t20(20, 'x'), t21(21, 'x');
  const Case cases[] = {
      {"20-character token", 200,
       R"({"token":")" + t20 + R"(","id":7,"first_name":"Kai","last_name":"R"})", false,
       "Login Failed \nWrong email address or password"},
      {"21-character token", 200,
       R"({"token":")" + t21 + R"(","id":7,"first_name":"Kai","last_name":"R"})", true,
       "Login Successful"},
      {"no names", 200, R"({"token":")" + t21 + R"(","id":"8"})", true, "Login Successful"},
      {"not JSON", 200, "<html>oops</html>", false,
       "Login Failed \nWrong email address or password"},
      {"HTTP error", 500, R"({"token":")" + t21 + R"("})", false,
       "Login Failed \nInternet connection is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::StandInServer standIn;
    standIn.Answer(c.status, c.answer);
    Accounts a(standIn.url());
    // The address has capitals to be lowered, and the password has a double quote that must arrive
    // escaped in the JSON body.
    a.Login("Kai@Example.com", "p\"w");
    EXPECT_EQ(a.t.api->logged, c.signedIn);
    EXPECT_EQ(a.t.loggedIn->Value(), c.signedIn);
    EXPECT_EQ(a.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(
        standIn.LastBody("login"),
        R"({"command":"login", "parameters":{"login":"kai@example.com", "password":"p\"w"}})");
    if (c.signedIn) {
      const LocalUser& user = *a.t.api->LocalUser();
      EXPECT_EQ(user.Token(), t21);
      EXPECT_EQ(user.Email(), "kai@example.com");
      // Absent names must read as empty strings and must not stop the sign-in.
      EXPECT_EQ(user.First_name(), c.answer.find("first_name") != std::string::npos ? "Kai" : "");
    }
  }
}

// Compares the whole request text, so the order of the members, the spacing and the customer id
// sent as a string are all fixed by this test.
TEST(LoginAnswerTest, TheAccountUpdateCarriesTheSignedInUsersToken) {
  testing::StandInServer standIn;
  // Thirty characters, long enough to pass the sign-in check.
  const std::string token(30, 't');
  standIn.Answer(200, R"({"token":")" + token + R"(","id":42,"first_name":"Kai","last_name":"R"})");
  Accounts a(standIn.url());
  a.Login("kai@example.com", "pw");
  ASSERT_TRUE(a.t.api->logged);
  // Replaces the sign-in answer, so the update gets a success message of its own.
  standIn.Answer(200, R"({"status":"ok","message":"Account updated"})");
  EXPECT_TRUE(a.Update("Kai", "Rider", "pw", "pw2").ok);
  EXPECT_EQ(standIn.LastBody("update_user"),
            R"({"command":"update_user", "parameters":{"customer_id":"42", "fields":)"
            R"({"first_name":"Kai", "last_name":"Rider", "password":"pw2"}}, "token":")" +
                token + "\"}");
}

}  // namespace
}  // namespace scooter
