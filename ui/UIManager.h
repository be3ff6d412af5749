#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/UserSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class InputField;
}

namespace scooter {

class LanguageVariable;
class LibraryPanel;
struct Configuration;

// The controller of the configurator screen: the message queue, the loading indicators,
// the user settings and the screen's reactions to the build.
class UIManager : public engine::Component {
  ENGINE_COMPONENT(UIManager)
 public:
  // One queued message; made with both values and never changed.
  struct InfoMessage {
    const std::string text;
    const float showTime;
    InfoMessage(std::string t, float s) : text(std::move(t)), showTime(s) {}
  };

  static UIManager* Instance() { return mInstance; }
  UIManager();
  ~UIManager() override;

  std::shared_ptr<scooter::UserSettings> userSettings;
  engine::Ptr<engine::Node> tutorialPanel;
  engine::Ptr<engine::Node> mainCamera;
  engine::Ptr<engine::Node> startLoadingPanel;
  engine::Ptr<engine::Node> offerToLogIn;
  engine::Ptr<engine::Node> offerToShare;
  bool lastChangeWasMadeByUser = false;
  engine::Ptr<LanguageVariable> languageVariable;
  int compatibilityrequestsCount = 0;
  bool offerToLogInHasBeenShown = false;
  engine::Ptr<engine::Node> msgPanel;  // the message banner; its label is "Txt_Msg"
  bool needShowMsg = false;
  float msgTimer = 0;
  float animTimer = 0;
  std::deque<InfoMessage> msgQueue;
  engine::Ptr<engine::Node> shareBtn;  // children "Img_Active" and "Img_Inactive"
  engine::Ptr<engine::Node> bestSellerList;
  engine::Ptr<engine::Node> userGeneratedList;
  engine::Ptr<engine::Node> ownList;
  engine::Ptr<engine::Node> loadingBarConfigurator;
  engine::Ptr<engine::Node> loadingBarLogin;
  int configLoadingBarCounter = 0;

  // The user settings; a default record is made on first use, also before Start.
  scooter::UserSettings& UserSettings();

  // --- messages
  void ShowMessage(const std::string& msg, float time);
  void ShowNextMsg();
  // The text of the message on screen (empty when none).
  const std::string& ShownMessageText() const { return shownText_; }

  // --- loading indicators
  void ShowLoadingBarForConfigurator();
  void HideLoadingBarConfigurator();
  void ShowLoadingBarForLogin();
  void HideLoadingBarLogin();
  void ShowStartLoadingPanel();
  void HideStartLoadingPanel();

  // --- the build on screen
  void SetupUI();
  void UpdatePriceList();
  void UpdateActiveProducts();
  void ResetActiveProducts();
  void ResetUndoRedoTrash();
  void SwitchToPartsTab();
  void UpdateIncompleteStatus(bool complete);
  void ShowOfferToShare();
  bool OfferToLogInHasBeenShown() const { return offerToLogInHasBeenShown; }
  void SetOfferToLogInHasBeenShown(bool shown) { offerToLogInHasBeenShown = shown; }

  // --- saved builds, the library and the build lists
  engine::Ptr<LibraryPanel> libraryPanel;
  engine::Ptr<engine::Node> CustomOfTheWeekButton;  // carries a BtnLoadConfuration
  engine::Ptr<engine::InputField> saveInput;
  engine::Ptr<engine::Node> btnSaveInactive;
  engine::Ptr<engine::Node> btnSaveActive;
  engine::Ptr<engine::InputField> saveInput2;
  engine::Ptr<engine::Node> btnSaveInactive2;
  engine::Ptr<engine::Node> btnSaveActive2;
  engine::Ptr<engine::Node> overwriteSaveDialog;
  engine::Ptr<engine::Node> overwriteSaveDialog2;
  engine::Ptr<engine::Node> deleteConfigDialog;
  int deleteConfigId = 0;
  // How long the build-of-the-week button waits for its build before it gives up.
  float customOfTheWeekWait = 10.0f;

  void GeneratePublicList();
  void GenerateBestSellersList();
  void GenerateOwnList();
  void GenerateLibraryList();
  void SetCustomOfTheWeekConfiguration(std::shared_ptr<Configuration> configurationoftheweek);
  // Rebuilds a list panel from its template (child 0), one entry per build.
  void GenerateConfigurationList2(engine::Node* panel,
                                  const std::vector<std::shared_ptr<Configuration>>& configs);
  void SaveInputOnChange();
  void SaveInputOnChange2();
  void BtnSaveConfiguration();
  void BtnSaveConfiguration2();
  void BtnSaveConfiguration3(const std::string& confName);
  void BtnOverwriteSaveConfiguration1();
  void BtnOverwriteSaveConfiguration2();
  void HideOwerwriteDialog();
  void ShowDeleteConfigDialog(int configId);
  void Btn_DeleteConfig();
  void HideDeleteConfigDialog();
  void OnCustomOfTheWeekClick();

  // --- accounts
  engine::Ptr<engine::Node> panel_LoginOrRegister;
  engine::Ptr<engine::Node> loginBtn;
  engine::Ptr<engine::Node> myRackBtn;
  engine::Ptr<engine::Node> logoutBtn;
  engine::Ptr<engine::Node> loginPanel;  // "Panel_LoginForm" holds the user name and password
  engine::Ptr<engine::Node> loginPanel2;
  engine::Ptr<engine::Node> registerPanel;
  // Signs in with what the login panel's fields hold.
  void BtnLogin();
  void SwitchLoginToMyRackBtn();
  void Logout();
  void HideLoginPanel();
  void HideloginOrRegisterPanel();
  void HideRegisterPanel();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlaceBanner(float y);
  void SaveUnderName(const std::string& name, const engine::Ptr<engine::Node>& overwriteDialog);
  void OverwriteUnderName(const std::string& name);
  engine::Task LoadCustomOfTheWeekTask();
  void FieldsOfBuilds(engine::FieldVisitor& v);

  std::string shownText_;
  static inline UIManager* mInstance = nullptr;
};

}  // namespace scooter
