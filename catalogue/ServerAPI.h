#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Brand.h"
#include "catalogue/Category.h"
#include "catalogue/Configuration.h"
#include "catalogue/LocalUser.h"
#include "catalogue/Product.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"
#include "engine/json/JsonBuilder.h"

namespace engine {
class HttpRequest;
class JsonNode;
}  // namespace engine

namespace scooter {

class BoolVariable;
class GameEvent;

// The one component through which the app reaches its data: the catalogue it reads at
// start, the configurator server, the account and the saved builds.
class ServerAPI : public engine::Component {
  ENGINE_COMPONENT(ServerAPI)
 public:
  static ServerAPI* Instance() { return mInstance; }
  ServerAPI();
  ~ServerAPI() override;

  static constexpr int COMPLETE_SCOOTER_CAT_ID = 19;
  static inline const std::vector<std::string> colorSeparator{", "};
  static inline const std::string openSquareBracketsSpace = "[ ";
  static inline const std::string spaceClosedSquareBracket = " ]";
  static inline const std::string LIST_PUBLIC = "public";
  static inline const std::string LIST_BESTSELLERS = "best_sellers";
  static inline const std::string LIST_OWN = "own";
  static inline std::string siteTestUrl;  // the web shop's base address

  // --- scene settings and start-up state
  bool useTsesAPI = false;
  std::string serverUrl;
  std::string testServerURL;
  bool startDataLoaded = false;
  engine::Ptr<BoolVariable> loggenInBoolVal;
  engine::Ptr<GameEvent> userChangedEvent;
  std::function<int(std::string_view)> converter;  // decimal text to int, 0 when unreadable
  // A failed catalogue read is retried after firstRetryDelay seconds, the wait doubling
  // with every further failure up to maxRetryDelay.
  float firstRetryDelay = 2.0f;
  float maxRetryDelay = 60.0f;
  // Base address of the product pictures (the production server's).
  std::string productImageBaseUrl;

  // --- the catalogue
  std::vector<std::shared_ptr<Product>> allDecks;
  std::vector<std::shared_ptr<Product>> allForks;
  std::vector<std::shared_ptr<Product>> allWheels;
  std::vector<std::shared_ptr<Product>> allGrips;
  std::vector<std::shared_ptr<Product>> allClamps;
  std::vector<std::shared_ptr<Product>> allCompression;
  std::vector<std::shared_ptr<Product>> allHandlebars;
  std::vector<std::shared_ptr<Product>> allHeadsets;
  std::vector<std::shared_ptr<Product>> allGriptapes;
  std::vector<std::shared_ptr<Category>> allCategories;
  std::vector<std::shared_ptr<Product>> allProducts;
  std::vector<std::shared_ptr<Brand>> allBrands;
  std::map<int, std::vector<std::string>> allColors;  // never cleared

  // --- the build lists
  std::vector<std::shared_ptr<Configuration>> list_configs_public;
  std::vector<std::shared_ptr<Configuration>> list_configs_best_sellers;
  std::vector<std::shared_ptr<Configuration>> list_configs_own;
  std::vector<std::shared_ptr<Configuration>> list_configs_customoftheweek;
  std::vector<std::shared_ptr<Configuration>> list_configs_library;

  // --- the build lists and saved builds
  using BuildList = std::vector<std::shared_ptr<Configuration>>;
  // After an answer to the build-of-the-week request that is not JSON the request is sent
  // again, first after customOfTheWeekRetryDelay seconds, the wait doubling with each such
  // answer up to customOfTheWeekMaxRetryDelay.
  float customOfTheWeekRetryDelay = 1.0f;
  float customOfTheWeekMaxRetryDelay = 30.0f;

  bool CustomOfTheWeekLoaded() const { return !list_configs_customoftheweek.empty(); }
  void LoadPublicList();
  void LoadBestSellersList();
  void LoadSavedList();
  // Requests one signed list; nothing is sent while nobody is signed in.
  void LoadCustomConfigList(const std::string& lst_type);
  void ProcessPublicList(std::string_view response);
  void ProcessBestSellersList(std::string_view response);
  void ProcessOwnList(std::string_view response);
  // Replaces the list with the builds of a list answer, in answer order; an answer that is
  // not JSON or has no "configurations" gives an empty list.
  void ProcessCustomProductListData(BuildList& listToPopulate, std::string_view successResponse,
                                    const std::function<void()>& callback);
  // Tasks of this component (StartTask).
  engine::Task LoadCustomOfTheWeek();
  engine::Task LoadLibrary();
  // The library reader: the builds of a library answer, marked archived also when their
  // complete-scooter product is archived or out of stock.
  void ReadLibrary(std::string_view response);
  void Make6StaffPicks();
  bool CheckIfSavedConfigurationExists(const std::string& saveName) const;
  int GetSavedConfigurationId(const std::string& saveName) const;
  void SaveConfiguration(const std::string& name,
                         const std::vector<std::shared_ptr<Product>>& products,
                         const std::vector<int>& product_ids);
  void OverwriteSaveConfiguration(const std::string& name,
                                  const std::vector<std::shared_ptr<Product>>& products,
                                  const std::vector<int>& product_ids, int saveId);
  void DeleteConfiguration(int id);
  engine::Task SaveConfigCoroutine(std::string name, std::vector<std::shared_ptr<Product>> products,
                                   std::vector<int> product_ids);
  engine::Task OverwriteSaveConfigCoroutine(std::string name,
                                            std::vector<std::shared_ptr<Product>> products,
                                            std::vector<int> product_ids, int saveId);
  engine::Task DeleteConfigCoroutine(int id);
  void SaveConfig_Success();
  void SaveConfig_Failed();
  void OverwriteSaveConfig_Success();
  void OverwriteSaveConfig_Failed();
  void DeleteConfig_Success();
  void DeleteConfig_Failed();

  // --- start-up
  // The data-loading task: reads the catalogue, hands over to the UI and the part-model
  // loader, then restores the last build.
  engine::Task LoadConfiguratorDB();
  void MakeLocalAutosave();
  // Reports a failed catalogue read and starts loading again.
  void MakeNewLoadingAttempt(const std::string& failedDataType);
  // True from the end of a loading task's last step until the next attempt begins.
  bool IsReady() const { return ready_; }
  // The body of the start-up product request.
  static std::string StartupRequestBody(const std::string& currencyCode);

  // --- the server command channel
  // Outcome callbacks of a command; an empty one is skipped.
  using CommandCallback = std::function<void(const std::string&)>;
  // The plain POST's outcome: the transport's error text (empty when the transfer
  // succeeded) and the answer text.
  using PlainPostCallback =
      std::function<void(const std::string& error, const std::string& answer)>;

  // The command envelope: "command", then "parameters" and "token" when given, in that order.
  // Write it with ToStructuredText() for CallPostCommand, ToCompactText() for the plain POST.
  static engine::JsonBuilder CommandEnvelope(std::string_view command,
                                             std::optional<engine::JsonBuilder> parameters,
                                             std::optional<std::string> token = std::nullopt);
  // Posts one command body (envelope included) as JSON to serverUrl + "/" and reports the
  // outcome: "Network error", the transport's error text, or, with `statusCheck`, the
  // answer's "message" by its "status"; without it the whole answer on success. Start it as
  // a task of this component (StartTask) and await it when the order matters.
  engine::Task CallPostCommand(std::string parameters, CommandCallback onSuccess,
                               CommandCallback onFail, bool statusCheck);
  // The plain POST: the body as a simple form post to the same address.
  engine::Task CallPlainPostCommand(std::string parameters, PlainPostCallback onDone);
  // The user's currency code as commands send it, read when a command is built.
  static std::string UserCurrencyCode();

  // --- promotions
  // Asks for the current promotion ("get_promo"); `onSuccess` gets the whole answer text,
  // `onFail` the failure text.
  void RequestPromoData(CommandCallback onSuccess, CommandCallback onFail);

  // --- the server's compatibility verdicts
  // Asks the server which of `products` fit the build (one category when `categoryId` > 0)
  // and applies the answer; the category's cards are refreshed either way.
  engine::TaskHandle RequestCompabilityUpdate(std::vector<std::shared_ptr<Product>> products,
                                              int categoryId);
  // Applies an answer: each named product takes the server's "is_compatible"; an answer
  // without "products" counts as a failed products load.
  void UpdateProductsCompability(std::string_view prJsonString);
  // The body RequestCompabilityUpdate posts.
  static std::string CompatibilityRequestBody(const std::vector<std::shared_ptr<Product>>& products,
                                              int categoryId);

  // --- checkout and build links
  // Opens the web shop's cart for the build; with `includeComplete` the loaded complete
  // scooter goes in as one entry. Parts of the complete scooter never go in one by one.
  void CheckoutWithComplete(bool includeComplete);
  // Opens the cart for every selected product, part by part.
  void Checkout();
  // The address of the server's picture of a saved build.
  std::string GetConfigurationImageUrl(const Configuration& config) const;

  // --- the catalogue reader
  void CreateProducts(std::string_view prJsonString);
  void CreateCategories(std::string_view catJsonString);
  void CreateBrands(std::string_view brandJsonString);
  void CreateColors(int catID, const std::string& color);
  void BuildCategoryLists();

  // --- lookups
  std::shared_ptr<Product> GetProduct(int id) const;
  std::shared_ptr<Category> GetCategory(int catId) const;
  std::string GetCategoryName(int catId) const;
  std::shared_ptr<Brand> GetBrand(int id) const;
  std::string GetBrandName(int id) const;
  int GetDeckIndex(int id) const { return IndexIn(allDecks, id); }
  int GetForkIndex(int id) const { return IndexIn(allForks, id); }
  int GetWheelsIndex(int id) const { return IndexIn(allWheels, id); }
  int GetGripIndex(int id) const { return IndexIn(allGrips, id); }
  int GetClampIndex(int id) const { return IndexIn(allClamps, id); }
  int GetCompressionIndex(int id) const { return IndexIn(allCompression, id); }
  int GetHandlebarIndex(int id) const { return IndexIn(allHandlebars, id); }
  int GetHeadsetIndex(int id) const { return IndexIn(allHeadsets, id); }
  int GetGriptapeIndex(int id) const { return IndexIn(allGriptapes, id); }
  int GetProductFromCategoryIndex(int pID, int cID) const;
  static int GetProductOptionIndex(const Product& product, const std::string& optionName);
  void DebugLogColorFilterOptions() const;

  // --- compatibility
  // The local update: every product's is_compatible from the classes the build rules out,
  // then the category's cards are refreshed.
  void UpdateProductsCompatibility2(int catID);

  // --- accounts
  std::optional<scooter::LocalUser> localUser;  // absent while nobody is signed in
  std::string token;                            // the signed-in user's token, else empty
  bool logged = false;
  const scooter::LocalUser* LocalUser() const { return localUser ? &*localUser : nullptr; }
  // Signs in with the address lower-cased.
  void LoginRequest(const std::string& login, const std::string& pass);
  engine::Task LoginCoroutine(std::string login, std::string pass, bool withMessage);
  void LoginSuccessful(bool withmessage);
  void LoginFailed(const std::string& msg);
  void LogoutRequest();
  // Creates an account; does not sign in. The callbacks get the server's message.
  void RegisterNewUser(const std::string& fn, const std::string& ln, const std::string& eml,
                       const std::string& pswd, CommandCallback onSuccess = {},
                       CommandCallback onFail = {});
  // Changes the signed-in user's names and password; `ops` must be the current password.
  void UpdateAccInfo(const std::string& fn, const std::string& ln, const std::string& ops,
                     const std::string& nps, CommandCallback onSuccess = {},
                     CommandCallback onFail = {});

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  static int IndexIn(const std::vector<std::shared_ptr<Product>>& list, int id);
  // What reading a run of products gathers besides the records, merged in document order.
  struct ReadTally {
    int sellableVariants = 0;
    std::vector<std::string> logLines;
    std::map<int, std::vector<std::string>> colours;  // by category, in the order first met
  };
  std::shared_ptr<Product> ReadProduct(const engine::JsonNode& element, ReadTally& tally) const;
  // The start-up steps; a retry waits `delay` seconds before its loading task reads.
  void RunStartupSteps(float delay);
  void SendStartupRequest();
  engine::Task Forget(engine::HttpRequest request);
  bool AttemptIsCurrent(int attempt) const { return attempt == loadingAttempt_; }

  int loadingAttempt_ = 0;        // raised by every new attempt; a stale task stops at once
  int failedAttempts_ = 0;        // consecutive failures, for the growing wait
  float nextAttemptDelay_ = 0;    // read by the next loading task when it begins
  bool loadingBarShown_ = false;  // the start-up's own show of the loading indicator
  bool ready_ = false;
  bool buildRestored_ = false;  // the autosave has been restored (or the default built)
  // The build of the week: the wait before the next repeat, and the unparsable answers in a row.
  float weekRetryWait_ = 0;
  int weekFailures_ = 0;

  static inline ServerAPI* mInstance = nullptr;
};

}  // namespace scooter
