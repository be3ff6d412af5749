#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/UserSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/render/Color.h"
#include "ui/LanguageCode.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace scooter {

class ActiveTab;
class BtnChangeProduct;
class BtnShowCategory;
class CameraCtrl;
struct Product;
class BackgroundImage;
struct Configuration;
class LanguageVariable;
class LibraryPanel;
class LocalizationData;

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
  // One downloadable background: its name and its picture at three sizes (addresses).
  struct Background {
    std::string name;
    std::string image_small;
    std::string image_normal;
    std::string image_large;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("image_small", image_small);
      v("image_normal", image_normal);
      v("image_large", image_large);
    }
  };

  static UIManager* Instance() { return mInstance; }
  UIManager();
  ~UIManager() override;

  std::shared_ptr<scooter::UserSettings> userSettings;
  engine::Ptr<engine::Node> tutorialPanel;
  engine::Ptr<LibraryPanel> libraryPanel;
  engine::Ptr<ActiveTab> partsTabToResetAR;
  engine::Ptr<engine::Node> mainCamera;  // carries the orbit camera
  engine::Ptr<engine::Node> panel_LoginOrRegister;
  engine::Ptr<engine::Node> startLoadingPanel;
  engine::Ptr<engine::Node> categoryBtnsParent;    // child 0: the category tab template
  engine::Ptr<engine::Node> categoryPanelsParent;  // child 0: the category panel template
  engine::Ptr<engine::Node> partsPanel;            // every product button lives under it
  engine::Ptr<engine::Node> offerToLogIn;
  engine::Ptr<engine::Node> offerToShare;
  engine::Ptr<engine::Node> savesAreLoading;
  engine::Ptr<engine::Node> compatibilityUpdateMessage;
  engine::Ptr<engine::Button> CustomOfTheWeekButton;
  engine::Ptr<engine::Text> currencyDeterminedText;
  bool lastChangeWasMadeByUser = false;  // true after a pick, false after a loaded build
  std::vector<std::string> availableCurrencies;
  engine::Ptr<LocalizationData> localizationData;
  engine::Ptr<LanguageVariable> languageVariable;
  int compatibilityrequestsCount = 0;
  bool offerToLogInHasBeenShown = false;
  // The localized labels shown, by listener id: each follows a change of language.
  std::map<int, std::function<void(LanguageCode)>> languageChanged;
  engine::Ptr<engine::Node> msgPanel;  // the message banner; its label is "Txt_Msg"
  bool needShowMsg = false;
  float msgTimer = 0;
  float animTimer = 0;
  std::deque<InfoMessage> msgQueue;
  engine::Ptr<engine::Node> shareBtn;         // children "Img_Active" and "Img_Inactive"
  engine::Ptr<engine::Node> priceList;        // child 0 kept, child 1 the row template
  engine::Ptr<engine::Node> backgroundsList;  // children 0-3 plain colours, 4 the template
  engine::Ptr<engine::Node> bestSellerList;
  engine::Ptr<engine::Node> userGeneratedList;
  engine::Ptr<engine::Node> ownList;
  engine::Ptr<engine::Node> loginBtn;
  engine::Ptr<engine::Node> myRackBtn;
  engine::Ptr<engine::Node> logoutBtn;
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
  engine::Ptr<engine::Node> loginPanel;
  engine::Ptr<engine::Node> loginPanel2;
  engine::Ptr<engine::Node> registerPanel;
  engine::Ptr<engine::Node> btnUndo;  // each has a child "Image" whose colour shows availability
  engine::Ptr<engine::Node> btnRedo;
  engine::Ptr<engine::Node> btnClear;
  engine::Ptr<BackgroundImage> backgroundImage;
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
  void UpdateActiveProducts();
  void ResetActiveProducts();
  void UpdateUndoRedoBtns();
  void ResetUndoRedoTrash();
  void BtnUndo();
  void BtnRedo();
  void SwitchToPartsTab();
  void UpdateIncompleteStatus(bool complete);
  void ShowOfferToShare();
  // The picture behind the build: a downloaded one, or none and a plain colour.
  void ChangeBackground(const std::string& url);
  void ClearBackground(const engine::Color& color);
  void LockCameraView();
  void UnlockCameraView();
  void ResetCameraPos();
  bool OfferToLogInHasBeenShown() const { return offerToLogInHasBeenShown; }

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

  // --- accounts (the login panel's "Panel_LoginForm" holds the user name and password)
  // Signs in with what the login panel's fields hold.
  void BtnLogin();
  void SwitchLoginToMyRackBtn();
  void Logout();
  void HideLoginPanel();
  void HideloginOrRegisterPanel();
  void HideRegisterPanel();

  // --- the language
  int AddLanguageListener(std::function<void(LanguageCode)> listener);
  void RemoveLanguageListener(int id) { languageChanged.erase(id); }
  // The language channel's listener: the shared language becomes the shopper's, every shown
  // label follows it and the settings are saved.
  void OnLanguageChaned();

  // --- the price list and the currency
  engine::Ptr<engine::Text> buildTotalText;      // the total pill of the build view
  engine::Ptr<engine::Text> priceListTotalText;  // the total under the rows
  engine::Ptr<engine::Text> currencyCodeText;    // the price list's currency button

  // Rebuilds the rows from the catalogue's categories and the selection, and the totals.
  void UpdatePriceList();
  // First run: the currency of the device's country when the shop sells in it, else "AUD".
  void UpdateISOCurrencySymbol();
  void UpdateDeterminedCurrencyText();
  // The shopper's choice: remembered, and every price on screen follows it.
  void SetCurrenyCodeManually(const std::string& currencyCode);

  // --- backgrounds
  // A chooser button per background, copied from the template (child 4 of backgroundsList).
  void GenerateBackgrounds(const std::vector<Background>& backgrounds);
  // Every background button under `parent` (both kinds) back to its inactive look.
  void DeactivateBackgroundButtons(engine::Node* parent);

  // --- saved builds, the library and the build lists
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

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlaceBanner(float y);
  CameraCtrl* OrbitCamera() const;  // on `mainCamera`
  // Every product button under `partsPanel`, hidden ones included.
  std::vector<BtnChangeProduct*> ProductButtons() const;
  void AddPriceRow(engine::Node& rowTemplate, int categoryId, const std::string& categoryName,
                   const std::shared_ptr<Product>& product);
  void RemoveFromPriceList(const std::shared_ptr<Product>& product);
  void SaveUnderName(const std::string& name, const engine::Ptr<engine::Node>& overwriteDialog);
  void OverwriteUnderName(const std::string& name);
  engine::Task LoadCustomOfTheWeekTask();
  // The build-of-the-week button, when the layout has one, asks for its build as the screen
  // starts (in the user's currency), so it is ready by the time the shopper opens the page.
  void RequestCustomOfTheWeek();
  void FieldsOfBuilds(engine::FieldVisitor& v);

  std::string shownText_;
  bool startScreenUp_ = false;
  static inline UIManager* mInstance = nullptr;
};

}  // namespace scooter
