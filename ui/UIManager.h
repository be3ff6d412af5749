#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/UserSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class BtnShowCategory;
class LanguageVariable;
struct Product;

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
  engine::Ptr<engine::Node> categoryBtnsParent;    // the category tabs; child 0 the template
  engine::Ptr<engine::Node> categoryPanelsParent;  // the category panels; child 0 the template
  engine::Ptr<engine::Node> partsPanel;            // every product card lives under it
  engine::Ptr<engine::Node> offerToLogIn;
  engine::Ptr<engine::Node> offerToShare;
  engine::Ptr<engine::Node> compatibilityUpdateMessage;  // up while refreshes are outstanding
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
  engine::Ptr<engine::Node> btnUndo;  // each has a child "Image" showing availability
  engine::Ptr<engine::Node> btnRedo;
  engine::Ptr<engine::Node> btnClear;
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
  void UpdateUndoRedoBtns();
  void ResetUndoRedoTrash();
  void SwitchToPartsTab();
  void UpdateIncompleteStatus(bool complete);
  void ShowOfferToShare();
  bool OfferToLogInHasBeenShown() const { return offerToLogInHasBeenShown; }
  void SetOfferToLogInHasBeenShown(bool shown) { offerToLogInHasBeenShown = shown; }

  // --- the part picker
  // Builds the category tabs and panels and a card for every product; runs once.
  void GanerateCategories();
  // Fills the option chips of `product` into a category's "Panel_Options", or hides them.
  void UpdateOptionPanel(engine::Node* optionPanel, const std::shared_ptr<Product>& product);
  void GenerateBrandsList(const std::vector<int>& brandIds, engine::Node* panel);
  void GenerateColorList(const std::vector<std::string>& colors, engine::Node* panel);
  // Re-reads the compatibility flags of a category's cards.
  void UpdateCategoryCompality(int categoryId);
  // Counts outstanding compatibility refreshes; the indicator is up while any are.
  void SetCompatibilityUpdateVisibility(bool b, int catID);
  static std::string GetCategoryFormatedName(const std::string& name);
  // The tab of a category, wherever the tab row placed it.
  BtnShowCategory* CategoryTab(int categoryId) const;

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

  std::string shownText_;
  static inline UIManager* mInstance = nullptr;
};

}  // namespace scooter
