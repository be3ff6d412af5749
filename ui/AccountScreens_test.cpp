// The account screens: the registration checks, the account form, the auth panel's switching
// and the Return key walking a form, on the real controllers and a server stand-in.
#include <gtest/gtest.h>

#include "catalogue/testdata/AccountScene.h"
#include "catalogue/testdata/StandInServer.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/AuthPanel.h"
#include "ui/BtnCreateAccount.h"
#include "ui/FormReturnKey.h"
#include "ui/RegexUtilities.h"
#include "ui/UserInfoPanel.h"

namespace scooter {
namespace {

using testing::Accounts;
using testing::StandInServer;
using testing::StepUntil;

// Returns the component rather than the node, so the result can be assigned straight to a
// controller's field or pushed into a list of inputs.
engine::InputField* Field(engine::Scene& scene, engine::Node* parent, const char* name) {
  return scene.CreateNode(name, parent)->AddComponent<engine::InputField>();
}

// Builds the sign-up form inside the scene that Accounts holds, so the Accounts object has to
// outlive it. The panel is also handed to the UI manager as its registerPanel, and the tests read
// its active flag to tell whether the form was closed or left open.
struct RegisterForm {
  engine::Node* panel;
  BtnCreateAccount* button;
  explicit RegisterForm(Accounts& a) {
    auto& scene = a.t.scene;
    panel = scene.CreateNode("RegisterPanel");
    a.t.ui->registerPanel = panel;
    button = scene.CreateNode("Btn_CreateAccount", panel)->AddComponent<BtnCreateAccount>();
    button->firstName = Field(scene, panel, "InputField_FirstName");
    button->email = Field(scene, panel, "InputField_Email");
    button->password = Field(scene, panel, "InputField_Password");
    button->password2 = Field(scene, panel, "InputField_Password2");
    button->toggleNotRobot =
        scene.CreateNode("Toggle_NotRobot", panel)->AddComponent<engine::Toggle>();
    button->toggleTerms = scene.CreateNode("Toggle_Terms", panel)->AddComponent<engine::Toggle>();
  }
  // The robot flag is the state of the toggleNotRobot box, so true means ticked. A form meant to
  // pass therefore gives true for both flags.
  void Fill(const std::string& name, const std::string& email, const std::string& pw,
            const std::string& pw2, bool robot, bool terms) {
    button->firstName->SetText(name);
    button->email->SetText(email);
    button->password->SetText(pw);
    button->password2->SetText(pw2);
    button->toggleNotRobot->SetIsOn(robot);
    button->toggleTerms->SetIsOn(terms);
  }
};

// Rows with several faults at once pin the order of the checks. "kai@example" comes with differing
// passwords and empty boxes yet reports only the email; "pw" against "pw " with empty boxes
// reports only the mismatch. The boxes are reported once the other two checks pass.
TEST(RegisterFormTest, TheChecksRunInOrderAndOnlyAFormThatPassesThemIsSent) {
  StandInServer server;
  server.Answer(200, R"({"status":"ok","message":"Account created"})");
  Accounts a(server.url());
  RegisterForm form(a);

  // A row is either refused, with a message and no sentEmail, or sent, with a sentEmail and no
  // message. The loop must leave a refused row before it builds a std::string from sentEmail,
  // since doing that with a null pointer is undefined.
  struct Case {
    const char *email, *pw, *pw2;
    bool robot, terms;
    const char* message;  // null: sent
    const char* sentEmail;
  };
  const char* kInvalid = "Email seems to be invalid";
  const char* kMismatch = "Passwords do not match";
  const char* kBoxes = "Please check both checkboxes";
  // The first row is expected in lower case in the request. The second shows that two empty
  // passwords count as matching and pass. "Pw" and "pw " show that the comparison heeds case and
  // trailing spaces. The refused addresses cover a doubled dot, a one-letter ending, a dot before
  // the @, an empty string and a domain without a dot.
  const Case cases[] = {
      {"Kai.Rider@Example.COM", "pw", "pw", true, true, nullptr, "kai.rider@example.com"},
      {"o'brien+tag@shop.example", "", "", true, true, nullptr, "o'brien+tag@shop.example"},
      {"kai..rider@example.com", "pw", "pw", true, true, kInvalid, nullptr},
      {"kai@example.c", "pw", "pw", true, true, kInvalid, nullptr},
      {"kai.@example.com", "pw", "pw", true, true, kInvalid, nullptr},
      {"", "pw", "pw", true, true, kInvalid, nullptr},
      {"kai@example", "pw", "other", false, false, kInvalid, nullptr},
      {"kai@example.com", "pw", "Pw", true, true, kMismatch, nullptr},
      {"kai@example.com", "pw", "pw ", false, false, kMismatch, nullptr},
      {"kai@example.com", "pw", "pw", true, false, kBoxes, nullptr},
      {"kai@example.com", "pw", "pw", false, true, kBoxes, nullptr},
      {"kai@example.com", "pw", "pw", false, false, kBoxes, nullptr},
  };
  // The rows share one form, scene and server, so what a row leaves behind has to be reset or
  // measured: messages are cleared, the request count is taken afresh and the panel is reopened
  // after a success.
  for (const Case& c : cases) {
    // One operand has to be a std::string, because two character pointers cannot be added. The
    // trace names the failing row in the test output.
    SCOPED_TRACE(c.email + std::string(" / ") + c.pw + " / " + c.pw2);
    form.Fill("Kai", c.email, c.pw, c.pw2, c.robot, c.terms);
    // Earlier rows have already sent requests, so a refused row is compared with this count and
    // not with zero.
    size_t sentBefore = server.Bodies().size();
    a.ClearMessages();

    form.button->OnClick();
    if (c.message) {
      EXPECT_EQ(a.Messages(), std::vector<std::string>{c.message});
      EXPECT_FALSE(a.loginBar->activeSelf());
      // Nothing may be in flight straight after the click. The five frames that follow, about 83
      // ms of scene time, would also bring out a request that was started late.
      EXPECT_EQ(engine::Http::ActiveCount(), 0u);
      for (int i = 0; i < 5; ++i) a.t.scene.Step(1.0f / 60);
      EXPECT_EQ(server.Bodies().size(), sentBefore);
      continue;
    }
    // Checked before the scene is stepped, so the bar has to be shown by OnClick itself and not by
    // a later frame.
    EXPECT_TRUE(a.loginBar->activeSelf());
    // Stops the test if the request never finishes, since the checks below read its result.
    ASSERT_TRUE(StepUntil(a.t.scene, [&] { return a.Idle(); }));
    std::string body = server.LastBody("create_user");
    // The form has no last-name field, and the request is expected to carry the first name in both
    // places. The search text includes the spaces after the commas, so a change in how the body is
    // laid out fails here too.
    EXPECT_NE(body.find("\"first_name\":\"Kai\", \"last_name\":\"Kai\", \"email\":\"" +
                        std::string(c.sentEmail) + "\", \"password\":\"" + c.pw + "\""),
              std::string::npos)
        << body;
    // Creating an account does not sign the user in; the message asks them to log in themselves.
    EXPECT_FALSE(a.t.api->logged);
    EXPECT_FALSE(form.panel->activeSelf());
    EXPECT_EQ(a.Messages(),
              std::vector<std::string>{"Thanks for joining the family, we\u2019ve sent you an "
                                       "email confirmation, but you can login with your details "
                                       "now!"});
    // The success closed the panel, so it is reopened for the next row.
    form.panel->SetActive(true);
  }
}

// The refusal arrives with HTTP status 200 and is marked only by "status":"error" in the body, so
// the transport code alone cannot decide success. The message shown is the server's own text.
TEST(RegisterFormTest, AServerRefusalIsShownAndTheFormStaysAsTyped) {
  StandInServer server;
  server.Answer(
      200, R"({"status":"error","message":"An account with this email address already exists"})");
  Accounts a(server.url());
  RegisterForm form(a);
  form.Fill("Kai", "kai@example.com", "pw", "pw", true, true);
  // Capturing starts before the click, so a sign_up event logged at any moment up to the last
  // check would be caught.
  engine::LogCapture log;
  form.button->OnClick();
  ASSERT_TRUE(StepUntil(a.t.scene, [&] { return a.Idle(); }));
  EXPECT_EQ(a.Messages(),
            std::vector<std::string>{"An account with this email address already exists"});
  EXPECT_TRUE(form.panel->activeSelf());
  EXPECT_EQ(form.button->email->text(), "kai@example.com");
  EXPECT_FALSE(log.ContainsPart("\"event\":\"sign_up\""));
}

// The accented domain passes while the same one with a space in it does not. The 64-letter label
// is one longer than the 63 characters DNS allows for a label.
TEST(RegexUtilitiesTest, InternationalDomainsAreCheckedInTheirAsciiForm) {
  EXPECT_TRUE(RegexUtilities::IsValidEmail("rider@bücher.example"));
  EXPECT_FALSE(RegexUtilities::IsValidEmail("rider@bü cher.example"));
  EXPECT_FALSE(RegexUtilities::IsValidEmail("rider@" + std::string(64, 'a') + ".example"));
  // An address that makes the pattern backtrack without end is refused, not hung on.
  std::string runaway = "rider@";
  // Builds "rider@", eight labels of twelve letters with a dot after each, then thirty letters and
  // "!": 6 + 104 + 31 = 141 characters. Every label is well under 63, and the character that
  // spoils the match comes last, after a long stretch that could be split in many ways.
  for (int i = 0; i < 8; ++i) runaway += std::string(12, 'a') + ".";
  runaway += std::string(30, 'a') + "!";
  EXPECT_FALSE(RegexUtilities::IsValidEmail(runaway));
}

// Members are initialised in the order they are declared: the server first because Accounts needs
// its address, then Accounts because the panel is created in its scene. Reordering them would read
// an object that is not yet built.
struct AccountFormTest : ::testing::Test {
  StandInServer server;
  Accounts a{server.url()};
  engine::Node* panel = a.t.scene.CreateNode("MyAccountPanel");
  UserInfoPanel* info = nullptr;

  // Signs in first, then builds the panel. "current" is the password used at login, so it is the
  // one the tests must give as the current password for an update to go through.
  void SetUp() override {
    server.Answer(200, R"({"token":")" + std::string(43, 't') +
                           R"(","id":5,"first_name":"Kai","last_name":"Rider"})");
    a.Login("kai@example.com", "current");
    ASSERT_TRUE(a.t.api->logged);
    // Replaces the login answer for the requests that follow. It has to come after the login,
    // which needs the answer with the token.
    server.Answer(200, R"({"status":"ok","message":"Account updated"})");
    a.ClearMessages();

    auto& scene = a.t.scene;
    // Kept inactive while the references are wired, so the first activation, made by each test,
    // meets a complete panel.
    panel->SetActive(false);
    info = panel->AddComponent<UserInfoPanel>();
    info->infoPanel = scene.CreateNode("Panel_Info", panel);
    info->updatePanel = scene.CreateNode("Panel_Update", panel);
    info->fullNamePreviewText =
        scene.CreateNode("Txt_FullName", info->infoPanel.get())->AddComponent<engine::Text>();
    info->emailPreviewText =
        scene.CreateNode("Txt_Email", info->infoPanel.get())->AddComponent<engine::Text>();
    engine::Node* form = info->updatePanel.get();
    info->inputFirstName = Field(scene, form, "InputField_FirstName");
    info->inputLastName = Field(scene, form, "InputField_LastName");
    info->inputCurrentPass = Field(scene, form, "InputField_CurrentPassword");
    info->inputNewPass1 = Field(scene, form, "InputField_NewPassword");
    info->inputNewPass2 = Field(scene, form, "InputField_NewPassword2");
    // The update form is left as the open one, so a successful update can be seen to switch from
    // it to the info panel.
    info->infoPanel->SetActive(false);
  }
  // An ASSERT needs a function returning void and leaves only this helper when it fails; the
  // calling test carries on with its next line.
  void Update(const std::string& current, const std::string& new1, const std::string& new2) {
    info->inputCurrentPass->SetText(current);
    info->inputNewPass1->SetText(new1);
    info->inputNewPass2->SetText(new2);
    info->UpdateAcc();
    ASSERT_TRUE(StepUntil(a.t.scene, [&] { return a.Idle(); }));
  }
};

// The login answer holds the names but no email, so the address shown is the one given at login.
// The listener is attached before the panel opens, and its count of zero means that filling the
// fields does not raise onValueChanged.
TEST_F(AccountFormTest, ThePanelFillsItselfFromTheSignedInUserWhenShown) {
  int changes = 0;
  info->inputFirstName->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  panel->SetActive(true);
  EXPECT_EQ(info->fullNamePreviewText->text, "Kai Rider");
  EXPECT_EQ(info->emailPreviewText->text, "kai@example.com");
  EXPECT_EQ(info->inputFirstName->text(), "Kai");
  EXPECT_EQ(info->inputLastName->text(), "Rider");
  EXPECT_EQ(changes, 0);
}

TEST_F(AccountFormTest, EmptyNewPasswordsKeepTheCurrentOneAndTheChangeIsShown) {
  panel->SetActive(true);
  // Typed after the panel is shown, because showing it fills the name fields from the signed-in
  // user.
  info->inputFirstName->SetText("Kaia");
  // With both new passwords empty the request carries "current" as the password, so the account
  // keeps the one it has. The current-password field is emptied after the success.
  Update("current", "", "");
  EXPECT_NE(
      server.LastBody("update_user")
          .find(R"("fields":{"first_name":"Kaia", "last_name":"Rider", "password":"current"})"),
      std::string::npos)
      << server.LastBody("update_user");
  EXPECT_EQ(a.Messages(), std::vector<std::string>{"Info updated"});
  EXPECT_FALSE(info->updatePanel->activeSelf());
  EXPECT_TRUE(info->infoPanel->activeSelf());
  EXPECT_EQ(info->fullNamePreviewText->text, "Kaia Rider");
  EXPECT_EQ(info->inputCurrentPass->text(), "");
}

// Each attempt has a single fault: the first gives the right current password with two different
// new ones, the second a wrong current password with matching new ones. Either is enough to stop
// the update, and both give the same message.
TEST_F(AccountFormTest, DifferingNewPasswordsOrAWrongCurrentOneFailWithoutSending) {
  panel->SetActive(true);
  // Counted after SetUp has signed in, so the login request does not upset the comparison.
  size_t sent = server.Bodies().size();
  Update("current", "new one", "new 1");
  Update("not current", "new", "new");
  EXPECT_FALSE(a.loginBar->activeSelf());
  EXPECT_EQ(server.Bodies().size(), sent);
  EXPECT_EQ(a.Messages(), (std::vector<std::string>{"Update failed", "Update failed"}));
  EXPECT_TRUE(info->updatePanel->activeSelf());
  EXPECT_EQ(info->inputNewPass1->text(), "new");  // nothing typed is cleared on failure
}

// Follows one session from the signed-out layout through login to logout. The starting visibility
// is set by hand so that each button checked afterwards has to change state twice.
TEST(AccountButtonsTest, SigningInWithTheLoginFormSwapsTheButtonsAndSigningOutSwapsThemBack) {
  StandInServer server;
  server.Answer(200, R"({"token":")" + std::string(43, 't') +
                         R"(","id":5,"first_name":"Kai","last_name":"Rider"})");
  Accounts a(server.url());
  auto& scene = a.t.scene;
  UIManager& ui = *a.t.ui;
  ui.loginPanel = scene.CreateNode("Panel_Login");
  engine::Node* form = scene.CreateNode("Panel_LoginForm", ui.loginPanel.get());
  // The fields sit in form rows, as the layout has them.
  Field(scene, scene.CreateNode("InputField_Username", form), "InputField")
      ->SetText("Kai@Example.com");
  Field(scene, scene.CreateNode("InputField_Password", form), "InputField")->SetText("pw");
  ui.panel_LoginOrRegister = scene.CreateNode("Panel_LoginOrRegister");
  ui.loginBtn = scene.CreateNode("Btn_Login");
  ui.myRackBtn = scene.CreateNode("Btn_MyRack");
  ui.logoutBtn = scene.CreateNode("Btn_Logout");
  // Signed-out state: the login button stays visible while the rack and logout buttons are hidden.
  ui.myRackBtn->SetActive(false);
  ui.logoutBtn->SetActive(false);
  engine::Node* page = scene.CreateNode("Page_Builds");
  engine::Node* noSaves = scene.CreateNode("Txt_NoSaves", page);
  engine::Node* loadingSaves = scene.CreateNode("Txt_LoadingSaves", page);
  // Starts opposite to the no-saves text, so the login has to flip both: the empty notice goes and
  // the loading notice appears.
  loadingSaves->SetActive(false);
  // The own list's rows live three levels under the page: scroll view, viewport, content.
  ui.ownList = scene.CreateNode(
      "Content", scene.CreateNode("Viewport", scene.CreateNode("Scroll View", page)));

  ui.BtnLogin();
  EXPECT_TRUE(a.loginBar->activeSelf());
  ASSERT_TRUE(StepUntil(scene, [&] { return a.Idle(); }));
  EXPECT_NE(server.LastBody("login").find(R"("login":"kai@example.com", "password":"pw")"),
            std::string::npos);
  // The visibility checks below mean something only if the sign-in worked, so the test ends here
  // otherwise.
  ASSERT_TRUE(a.t.api->logged);
  EXPECT_FALSE(ui.loginPanel->activeSelf());
  EXPECT_FALSE(ui.panel_LoginOrRegister->activeSelf());
  EXPECT_FALSE(ui.loginBtn->activeSelf());
  EXPECT_TRUE(ui.myRackBtn->activeSelf());
  EXPECT_TRUE(ui.logoutBtn->activeSelf());
  EXPECT_FALSE(noSaves->activeSelf());
  EXPECT_TRUE(loadingSaves->activeSelf());

  // The buttons are checked with no step in between, so they have to swap back during this call,
  // without waiting for a server answer.
  a.t.api->LogoutRequest();
  EXPECT_TRUE(ui.loginBtn->activeSelf());
  EXPECT_FALSE(ui.myRackBtn->activeSelf());
  EXPECT_FALSE(ui.logoutBtn->activeSelf());
}

// The same ShowMyAccountPanel call is made twice, with the loggedIn variable false and then true,
// and opens the login form the first time and the account panel the second.
TEST(AuthPanelTest, ShowsOneFormAtATimeAndTheAccountOnlyWhenSignedIn) {
  engine::Scene scene;
  auto loggedIn = std::make_shared<BoolVariable>();
  engine::Node* root = scene.CreateNode("AuthPanel");
  auto* auth = root->AddComponent<AuthPanel>();
  auth->loggedIn = loggedIn.get();
  auth->loginPanel = scene.CreateNode("LoginPanel", root);
  auth->registerPanel = scene.CreateNode("RegisterPanel", root);
  auth->loginToUsePanel = scene.CreateNode("LoginToUsePanel", root);
  auth->myAccountPanel = scene.CreateNode("MyAccountPanel", root);
  // Closed at first, so ShowMyAccountPanel also has to open the root. The four forms are not
  // closed by hand, which leaves that to the panel's own code.
  root->SetActive(false);
  // Lists the active children in child order, so one comparison checks both that the wanted form
  // is open and that the others are closed.
  auto shown = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < root->childCount(); ++i)
      if (root->GetChild(i)->activeSelf()) names.push_back(root->GetChild(i)->name());
    return names;
  };
  using V = std::vector<std::string>;

  auth->ShowMyAccountPanel();
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(shown(), V{"LoginPanel"});
  auth->SwitchToSignUp();
  EXPECT_EQ(shown(), V{"RegisterPanel"});
  loggedIn->SetValue(true);
  auth->ShowMyAccountPanel();
  EXPECT_EQ(shown(), V{"MyAccountPanel"});
  auth->ShowLoginToUsePanel();
  EXPECT_EQ(shown(), V{"LoginToUsePanel"});
  auth->DismissLoginToUsePanel();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(shown(), V{});
}

// Walks three fields, A to B to C, and counts submits: the first two presses move the focus and
// submit nothing, the third clears the focus and submits once.
TEST(FormReturnKeyTest, ReturnWalksTheFieldsOneAtATimeAndSubmitsFromTheLast) {
  engine::Scene scene;
  engine::Node* form = scene.CreateNode("Form");
  // Inactive until the inputs and the submit listener are in place, so the component first becomes
  // active with its full list.
  form->SetActive(false);
  auto* chain = form->AddComponent<FormReturnKey>();
  std::vector<engine::InputField*> fields;
  for (const char* name : {"A", "B", "C"}) {
    fields.push_back(Field(scene, form, name));
    chain->inputs.push_back(fields.back());
  }
  int submitted = 0;
  chain->onSubmit.AddListener([&] { ++submitted; });
  form->SetActive(true);
  scene.Step(1.0f / 60);

  // Feeds the key down for one frame and up for the next, so each call is a fresh press and not a
  // held key. Focus is checked after both frames, which also shows that one press moves one field
  // only.
  auto pressReturn = [&] {
    engine::Input::FeedKey(engine::KeyCode::Return, true);
    scene.Step(1.0f / 60);
    engine::Input::FeedKey(engine::KeyCode::Return, false);
    scene.Step(1.0f / 60);
  };
  fields[0]->ActivateInputField();
  pressReturn();
  EXPECT_EQ(engine::InputField::focused(), fields[1]);
  EXPECT_EQ(submitted, 0);
  pressReturn();
  EXPECT_EQ(engine::InputField::focused(), fields[2]);
  pressReturn();
  EXPECT_EQ(engine::InputField::focused(), nullptr);
  EXPECT_EQ(submitted, 1);

  // Leaving a field some other way moves nowhere and submits nothing.
  fields[1]->ActivateInputField();
  // No Return key is fed here, so the count has to stay at the one submit from the walk above.
  fields[1]->DeactivateInputField();
  scene.Step(1.0f / 60);
  EXPECT_EQ(engine::InputField::focused(), nullptr);
  EXPECT_EQ(submitted, 1);
}

}  // namespace
}  // namespace scooter
