#include "catalogue/ServerAPI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/CatMap.h"
#include "catalogue/JsonHelper.h"
#include "catalogue/PartCategories.h"
#include "catalogue/SaveLoad.h"
#include "engine/core/Log.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scenefile/Resources.h"
#include "engine/text/Collation.h"
#include "engine/text/Strings.h"
#include "engine/text/TextEncoding.h"
#include "engine/text/UnicodeCategory.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"

namespace scooter {

namespace {
// A packaged catalogue document; a missing one reads as empty text, which the reader
// reports as a failed load.
std::string LoadDocument(const std::string& name) {
  auto text = engine::Resources::LoadText(name);
  if (!text) {
    engine::Log::Error("Resource not found: " + name + " (in " + engine::Application::dataPath() +
                       ")");
    return {};
  }
  return *text;
}
}  // namespace

using engine::Log;

namespace {

void RemoveAll(std::string& s, std::string_view what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
    s.erase(at, what.size());
}

// "[ \"Black\", \"Blue\" ]" -> Black, Blue. Empty pieces are kept.
std::vector<std::string> ParseColours(std::string text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  RemoveAll(text, ServerAPI::openSquareBracketsSpace);
  RemoveAll(text, ServerAPI::spaceClosedSquareBracket);
  RemoveAll(text, "\"");
  const std::string& sep = ServerAPI::colorSeparator.front();
  size_t start = 0;
  for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  out.push_back(text.substr(start));
  return out;
}

int ParseDecimal(std::string_view text) {
  int value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return 0;
  return value;
}

// Length of a text in compact JSON: quoted, with the writer's escapes.
size_t QuotedLength(std::string_view s) {
  size_t n = 2;
  for (unsigned char c : s) {
    if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
      n += 2;
    else if (c < 0x20)
      n += 6;
    else
      n += 1;
  }
  return n;
}

// Length of a value written as compact JSON, counted only until it passes `cap`, so a long
// entry is judged without writing it out.
size_t CompactLength(const engine::JsonNode& n, size_t cap) {
  using Type = engine::JsonNode::Type;
  switch (n.type()) {
    case Type::Missing:
      return 0;
    case Type::Object: {
      // Members are visited one at a time: a price entry passes the cap at its first one.
      std::vector<std::string> keys;
      size_t len = 2;
      for (size_t i = 0, size = n.Size(); i < size && len <= cap; ++i) {
        if (keys.empty()) keys = n.Keys();
        len += (i ? 1 : 0) + QuotedLength(keys[i]) + 1 + CompactLength(n.At(i), cap);
      }
      return len;
    }
    case Type::Array: {
      size_t len = 2;
      for (size_t i = 0, size = n.Size(); i < size && len <= cap; ++i)
        len += (i ? 1 : 0) + CompactLength(n.At(i), cap);
      return len;
    }
    case Type::String:
      return QuotedLength(*n.StringValue());
    default:
      return n.ToJson().size();  // numbers, booleans and null: short texts
  }
}

// The 10-character rule: an entry whose JSON text is this short (absent, null, {} and the
// like) carries no price.
bool CarriesPrice(const engine::JsonNode& entry) { return CompactLength(entry, 10) > 10; }

}  // namespace

ServerAPI::ServerAPI() {
  auto setting = [](const char* key, const char* fallback) {
    std::string value = engine::Settings::Get(key);
    return value.empty() ? std::string(fallback) : value;
  };
  serverUrl = setting(engine::Settings::kProductionServer, "http://127.0.0.1:8080");
  testServerURL = setting(engine::Settings::kTestServer, "http://127.0.0.1:8081");
  productImageBaseUrl = serverUrl;
  siteTestUrl = setting(engine::Settings::kWebShop, "http://127.0.0.1:8080");
  converter = ParseDecimal;
  mInstance = this;
}

ServerAPI::~ServerAPI() {
  if (mInstance == this) mInstance = nullptr;
}

void ServerAPI::Fields(engine::FieldVisitor& v) {
  v("useTsesAPI", useTsesAPI);
  v("serverUrl", serverUrl);
  v("testServerURL", testServerURL);
  v("loggenInBoolVal", loggenInBoolVal);
  v("userChangedEvent", userChangedEvent);
  v("firstRetryDelay", firstRetryDelay);
  v("maxRetryDelay", maxRetryDelay);
  v("productImageBaseUrl", productImageBaseUrl);
}

// --- start-up

void ServerAPI::Start() { RunStartupSteps(0); }

void ServerAPI::RunStartupSteps(float delay) {
  if (auto* ui = UIManager::Instance()) {
    ui->ShowLoadingBarForConfigurator();
    loadingBarShown_ = true;
  }
  if (loggenInBoolVal) loggenInBoolVal->SetValue(false);
  if (useTsesAPI) serverUrl = testServerURL;
  ready_ = false;
  nextAttemptDelay_ = delay;
  StartTask(LoadConfiguratorDB());
}

std::string ServerAPI::StartupRequestBody(const std::string& currencyCode) {
  auto parameters = engine::JsonBuilder::Object()
                        .Set("currency_code", currencyCode)
                        .Set("products", engine::JsonBuilder::Array())
                        .Set("version", "2");
  return engine::TextEncoding::ToAscii(
      CommandEnvelope("get_products", std::move(parameters)).ToStructuredText());
}

void ServerAPI::SendStartupRequest() {
  auto request =
      engine::HttpRequest::PostForm(serverUrl + "/", StartupRequestBody(UserCurrencyCode()));
  request.Send();
  // Its own task keeps the transfer alive; nobody waits for it or reads the answer.
  StartTask(Forget(std::move(request)));
}

engine::Task ServerAPI::Forget(engine::HttpRequest request) { co_await request; }

engine::Task ServerAPI::LoadConfiguratorDB() {
  const float wait = nextAttemptDelay_;
  nextAttemptDelay_ = 0;
  // A retry begins in a later frame, never inside the reader call that failed.
  if (wait > 0) co_await engine::Seconds{wait};
  const int attempt = ++loadingAttempt_;

  SendStartupRequest();

  CreateProducts(LoadDocument("json/products_new"));
  if (!AttemptIsCurrent(attempt)) co_return;
  CreateCategories(LoadDocument("json/categories_new"));
  if (!AttemptIsCurrent(attempt)) co_return;
  CreateBrands(LoadDocument("json/brands_new"));
  if (!AttemptIsCurrent(attempt)) co_return;

  if (auto* ui = UIManager::Instance()) ui->SetupUI();
  startDataLoaded = false;
  BuildCategoryLists();

  LoadManager* loader = LoadManager::Instance();
  if (loader) {
    engine::TaskHandle initializing = StartTask(loader->Initialize());
    co_await initializing;
    if (!AttemptIsCurrent(attempt)) co_return;
    loader->Init();
  } else {
    Log::Warning("ServerAPI: no LoadManager in the scene; part models cannot be loaded");
  }
  startDataLoaded = true;

  auto configuration = std::make_shared<Configuration>();
  ScooterBuilder* builder = ScooterBuilder::Instance();
  if (!builder) {
    Log::Warning("ServerAPI: no ScooterBuilder in the scene; no build is restored");
  } else if (SaveLoad::LoadFromFile(configuration, SaveLoad::AutosaveFilename)) {
    builder->LoadConfiguration(*configuration);
    if (auto* ui = UIManager::Instance()) ui->UpdateActiveProducts();
  } else {
    builder->CreateStartScooter();
  }
  buildRestored_ = true;

  if (auto* ui = UIManager::Instance(); ui && loadingBarShown_) {
    loadingBarShown_ = false;
    ui->HideLoadingBarConfigurator();
  }
  failedAttempts_ = 0;
  ready_ = true;
}

void ServerAPI::MakeNewLoadingAttempt(const std::string& failedDataType) {
  engine::Analytics::LogEvent("loading_failed_" + failedDataType);
  auto* ui = UIManager::Instance();
  // Only the start-up's own show is released: other loads may hold the indicator too.
  if (ui && loadingBarShown_) {
    loadingBarShown_ = false;
    ui->HideLoadingBarConfigurator();
  }
  if (ui) ui->ShowMessage("Data loading failed\nRetrying...", 4);
  Log::Info("Attempting second load!");
  StopAllTasks();
  ++loadingAttempt_;  // the failed task, still on the stack, sees it and ends
  ++failedAttempts_;
  float delay = firstRetryDelay * std::pow(2.0f, static_cast<float>(failedAttempts_ - 1));
  delay = std::min(delay, maxRetryDelay);
  // Waiting at least one frame keeps the new attempt out of the failed reader call.
  if (!(delay > 0)) delay = 1e-4f;
  RunStartupSteps(delay);
}

void ServerAPI::OnApplicationPause(bool paused) {
  if (paused) MakeLocalAutosave();
}

void ServerAPI::MakeLocalAutosave() {
  ProductsManager* selection = ProductsManager::Instance();
  if (!selection) {
    Log::Warning("MakeLocalAutosave: no ProductsManager; the autosave is left as it is");
  } else if (selection->completeScooter) {
    SaveLoad::DeleteFile(SaveLoad::AutosaveFilename);
    return;
  } else if (!buildRestored_) {
    // The saved build has not been restored into the selection yet: writing the (still
    // empty) selection now would throw the shopper's build away.
    Log::Info("MakeLocalAutosave: the build is not restored yet; the autosave is kept");
  } else {
    Configuration configuration(selection->selectedProducts);
    if (configuration.name.empty())
      SaveLoad::DeleteFile(SaveLoad::AutosaveFilename);
    else
      SaveLoad::SaveToFile(configuration, SaveLoad::AutosaveFilename);
  }
  if (auto* ui = UIManager::Instance())
    SaveLoad::SaveToFile(ui->UserSettings(), SaveLoad::SettingsFilename);
}

// --- the catalogue reader

std::shared_ptr<Product> ServerAPI::ReadProduct(const engine::JsonNode& e, int& sellableVariants) {
  auto p = std::make_shared<Product>();
  p->id = e.GetInt("id");
  p->name = e.GetString("name");
  p->primary_image =
      productImageBaseUrl + "/files/images/products/" + std::to_string(p->id) + ".jpg";
  p->weight = e.GetFloat("weight");
  p->category = e.GetInt("category");
  if (engine::JsonNode brand = e["brand"]; brand.valid()) {
    if (brand.Has("id")) p->brand_id = brand.GetInt("id");
    if (brand.Has("name")) p->brand_name = brand.GetString("name");
  }

  engine::JsonNode fields = e["fields"];
  const bool wheels = p->category == CatMap::IdOf(CategoryEnum::WHEELS);
  std::string colourText = fields.GetString(wheels ? "Core Colour" : "Colour");
  p->comp_alg = engine::Strings::Lower(fields.GetString("Compatibility Algorithm"));
  p->colors = ParseColours(std::move(colourText));
  for (auto& colour : p->colors) CreateColors(p->category, colour);

  p->sku = e.GetString("sku");
  p->inventory_level = e.GetInt("inventory_level");
  p->is_compatible = e.GetBool("is_compatible");
  p->archived = e.GetBool("archived");

  int markedOptions = 0;
  for (const engine::JsonNode& o : e["options"].Elements()) {
    auto option = std::make_shared<ProductOption>();
    option->id = o.GetInt("id");
    option->name = o.GetString("name");
    bool marked = false;
    for (const engine::JsonNode& v : o["values"].Elements()) {
      auto value = std::make_shared<ProductOptionValue>();
      value->id = v.GetInt("id");
      value->name = v.GetString("name");
      value->sku = v.GetString("sku");
      value->inventory_level = v.GetInt("inventory_level");
      if (engine::JsonNode price = v["price"]; CarriesPrice(price)) {
        ProductPrice pp;
        pp.amount = price.GetFloat("amount");
        pp.currency_code = price.GetString("currency_code");
        pp.currency_token = price.GetString("currency_token");
        value->price = pp;
      }
      if (engine::JsonNode prices = v["prices"]; CarriesPrice(prices))
        value->prices = JsonHelper::getJsonArray<ProductPrice>(prices);
      if (IsSellableVariant(value->sku)) {
        marked = true;
        ++sellableVariants;
      }
      option->values.push_back(std::move(value));
    }
    p->options.push_back(option);
    if (marked) {
      p->colorSizeOption = option;
      if (++markedOptions >= 2) Log::Info(option->name);
    }
  }

  if (e.Has("model")) {
    std::string model = e.GetString("model");
    p->hasModel = !model.empty() && model != "fake";
    p->assetBundle = engine::UnicodeCategory::RemoveOther(model);
    p->assetName = "product";
  }
  return p;
}

void ServerAPI::CreateProducts(std::string_view prJsonString) {
  Log::Info("CreateProducts");
  allProducts = {};
  auto doc = engine::JsonDocument::Parse(prJsonString);
  if (!doc || !doc->root().Has("products")) {
    MakeNewLoadingAttempt("products");
    return;
  }
  int sellableVariants = 0;
  engine::JsonNode list = doc->root()["products"];
  allProducts.reserve(list.Size());
  for (const engine::JsonNode& element : list.Elements())
    allProducts.push_back(ReadProduct(element, sellableVariants));
  Log::Info("ALL PRODUCTS: " + std::to_string(allProducts.size()));
  Log::Info("diffSkuCounter: " + std::to_string(sellableVariants));
}

void ServerAPI::CreateCategories(std::string_view catJsonString) {
  allCategories = {};
  auto doc = engine::JsonDocument::Parse(catJsonString);
  if (!doc || !doc->root().Has("categories")) {
    MakeNewLoadingAttempt("categories");
    return;
  }
  for (const engine::JsonNode& e : doc->root()["categories"].Elements()) {
    auto c = std::make_shared<Category>();
    c->id = e.GetInt("id");
    c->parent_id = e.GetInt("parent_id");
    c->name = e.GetString("name");
    c->type = e.GetInt("type");
    c->order = e.GetInt("order");
    if (c->id != COMPLETE_SCOOTER_CAT_ID) allCategories.push_back(std::move(c));
  }
  Log::Info("ALL CATEGORIES: " + std::to_string(allCategories.size()));
}

void ServerAPI::CreateBrands(std::string_view brandJsonString) {
  allBrands = {};
  auto doc = engine::JsonDocument::Parse(brandJsonString);
  if (!doc || !doc->root().Has("brands")) {
    MakeNewLoadingAttempt("brands");
    return;
  }
  for (const engine::JsonNode& e : doc->root()["brands"].Elements()) {
    auto b = std::make_shared<Brand>();
    b->id = e.GetInt("id");
    b->name = e.GetString("name");
    allBrands.push_back(std::move(b));
  }
  Log::Info("ALL BRANDS: " + std::to_string(allBrands.size()));
}

void ServerAPI::CreateColors(int catID, const std::string& color) {
  auto& list = allColors[catID];
  if (std::find(list.begin(), list.end(), color) == list.end()) list.push_back(color);
}

void ServerAPI::BuildCategoryLists() {
  auto build = [this](int categoryId) {
    std::vector<std::shared_ptr<Product>> list;
    for (auto& p : allProducts)
      if (p->category == categoryId) list.push_back(p);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return engine::Collation::Less(a->name, b->name);
    });
    return list;
  };
  for (const PartCategory& row : PartCategories::All())
    if (row.list) this->*row.list = build(row.id);
  auto line = [](const char* label, const std::vector<std::shared_ptr<Product>>& list) {
    return std::string(label) + std::to_string(list.size()) + "\n";
  };
  Log::Info(line("Decks: ", allDecks) + line("Headsets: ", allHeadsets) +
            line("Forks: ", allForks) + line("Bars: ", allHandlebars) +
            line("Clamps: ", allClamps) + line("Grips: ", allGrips) + line("Wheels: ", allWheels) +
            line("Griptapes: ", allGriptapes) + line("Compression: ", allCompression));
}

// --- lookups

std::shared_ptr<Product> ServerAPI::GetProduct(int id) const {
  for (auto& p : allProducts)
    if (p->id == id) return p;
  return nullptr;
}

std::shared_ptr<Category> ServerAPI::GetCategory(int catId) const {
  for (auto& c : allCategories)
    if (c->id == catId) return c;
  return nullptr;
}

std::string ServerAPI::GetCategoryName(int catId) const {
  auto c = GetCategory(catId);
  return c ? c->name : "Unknown";
}

std::shared_ptr<Brand> ServerAPI::GetBrand(int id) const {
  for (auto& b : allBrands)
    if (b->id == id) return b;
  auto unknown = std::make_shared<Brand>();
  unknown->name = "Unknown Brand";
  return unknown;
}

std::string ServerAPI::GetBrandName(int id) const {
  for (auto& b : allBrands)
    if (b->id == id) return b->name;
  Log::Warning("UNKNOWN BRAND");
  return "";
}

int ServerAPI::IndexIn(const std::vector<std::shared_ptr<Product>>& list, int id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->id == id) return static_cast<int>(i);
  return -1;
}

int ServerAPI::GetProductFromCategoryIndex(int pID, int cID) const {
  // Only the part types have an index; compression and unknown categories give 0, and so
  // do complete scooters, which have no list.
  const PartCategory* row = PartCategories::ById(cID);
  if (!row || !row->part || !row->list) return 0;
  return IndexIn(this->*row->list, pID);
}

int ServerAPI::GetProductOptionIndex(const Product& product, const std::string& optionName) {
  if (!product.colorSizeOption) return -1;
  auto& values = product.colorSizeOption->values;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] && values[i]->name == optionName) return static_cast<int>(i);
  return -1;
}

void ServerAPI::DebugLogColorFilterOptions() const {
  for (auto& [catId, colours] : allColors) {
    std::string text = GetCategoryName(catId) + ": ";
    for (auto& c : colours) text += c + ", ";
    Log::Info(text);
  }
}

}  // namespace scooter
