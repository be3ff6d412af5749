#include "catalogue/ServerAPI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/CatMap.h"
#include "catalogue/PartCategories.h"
#include "catalogue/SaveLoad.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scenefile/Resources.h"
#include "engine/text/Collation.h"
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
      size_t len = 2;
      bool first = true;
      for (auto member : n.Members()) {
        len += (first ? 0 : 1) + QuotedLength(member.key) + 1;
        first = false;
        if (len > cap) break;
        len += CompactLength(member.value, cap);
        if (len > cap) break;
      }
      return len;
    }
    case Type::Array: {
      size_t len = 2;
      bool first = true;
      for (engine::JsonNode item : n.Items()) {
        len += (first ? 0 : 1) + CompactLength(item, cap);
        first = false;
        if (len > cap) break;
      }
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

void ServerAPI::Start() {
  SaveLoad::RemoveStaleTemporaryFiles();
  RunStartupSteps(0);
}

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
  request.SetMaxBytes(engine::Http::settings().maxAnswerBytes);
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

// Each element is read in one pass over its members; the first of repeated keys counts, as a
// lookup by name would find it.
namespace {
// Key comparison with the literal's length known here, so it compiles to a few loads.
template <size_t N>
bool Is(std::string_view key, const char (&literal)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), literal, N - 1) == 0;
}

struct FirstSeen {
  unsigned bits = 0;
  bool operator()(unsigned bit) {
    if (bits & bit) return false;
    bits |= bit;
    return true;
  }
};

ProductPrice ReadPrice(const engine::JsonNode& price) {
  ProductPrice pp;
  FirstSeen first;
  price.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
    if (Is(key, "amount") && first(1))
      pp.amount = v.AsFloat();
    else if (Is(key, "currency_code") && first(2))
      pp.currency_code = v.AsString();
    else if (Is(key, "currency_token") && first(4))
      pp.currency_token = v.AsString();
  });
  return pp;
}

// "prices" as the record serialiser reads an array of records (JsonHelper::getJsonArray),
// in one walk over each element's members: absent unless an array; an object element by
// name with strict types (the first of repeated keys), anything else a default price.
std::optional<std::vector<ProductPrice>> ReadPriceRecords(const engine::JsonNode& list) {
  if (!list.IsArray()) return std::nullopt;
  std::vector<ProductPrice> out;
  out.reserve(list.Size());
  for (engine::JsonNode element : list.Items()) {
    ProductPrice& pp = out.emplace_back();
    FirstSeen first;
    element.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
      if (Is(key, "amount") && first(1)) {
        if (auto d = v.NumberValue()) pp.amount = engine::reflect_detail::ClampTo<float>(*d);
      } else if (Is(key, "currency_token") && first(2)) {
        if (auto s = v.StringValue()) pp.currency_token = std::string(*s);
      } else if (Is(key, "currency_code") && first(4)) {
        if (auto s = v.StringValue()) pp.currency_code = std::string(*s);
      }
    });
  }
  return out;
}

std::shared_ptr<ProductOptionValue> ReadOptionValue(const engine::JsonNode& v) {
  auto value = std::make_shared<ProductOptionValue>();
  FirstSeen first;
  v.ForEachMember([&](std::string_view key, const engine::JsonNode& x) {
    if (Is(key, "id") && first(1)) {
      value->id = x.AsInt();
    } else if (Is(key, "name") && first(2)) {
      value->name = x.AsString();
    } else if (Is(key, "sku") && first(4)) {
      value->sku = x.AsString();
    } else if (Is(key, "inventory_level") && first(8)) {
      value->inventory_level = x.AsInt();
    } else if (Is(key, "price") && first(16)) {
      if (CarriesPrice(x)) value->price = ReadPrice(x);
    } else if (Is(key, "prices") && first(32)) {
      if (CarriesPrice(x)) value->prices = ReadPriceRecords(x);
    }
  });
  return value;
}
}  // namespace

std::shared_ptr<Product> ServerAPI::ReadProduct(const engine::JsonNode& e, int& sellableVariants) {
  auto p = std::make_shared<Product>();
  engine::JsonNode brand, fields, options, model;
  FirstSeen first;
  e.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
    if (Is(key, "id") && first(1))
      p->id = v.AsInt();
    else if (Is(key, "name") && first(2))
      p->name = v.AsString();
    else if (Is(key, "weight") && first(4))
      p->weight = v.AsFloat();
    else if (Is(key, "category") && first(8))
      p->category = v.AsInt();
    else if (Is(key, "brand") && first(16))
      brand = v;
    else if (Is(key, "fields") && first(32))
      fields = v;
    else if (Is(key, "sku") && first(64))
      p->sku = v.AsString();
    else if (Is(key, "inventory_level") && first(128))
      p->inventory_level = v.AsInt();
    else if (Is(key, "is_compatible") && first(256))
      p->is_compatible = v.AsBool();
    else if (Is(key, "archived") && first(512))
      p->archived = v.AsBool();
    else if (Is(key, "options") && first(1024))
      options = v;
    else if (Is(key, "model") && first(2048))
      model = v;
  });
  static constexpr std::string_view kImages = "/files/images/products/";
  char digits[16];
  auto idEnd = std::to_chars(digits, digits + sizeof digits, p->id).ptr;
  p->primary_image.reserve(productImageBaseUrl.size() + kImages.size() + 16);
  p->primary_image.append(productImageBaseUrl).append(kImages).append(digits, idEnd).append(".jpg");
  if (brand.valid()) {
    FirstSeen seen;
    brand.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
      if (Is(key, "id") && seen(1))
        p->brand_id = v.AsInt();
      else if (Is(key, "name") && seen(2))
        p->brand_name = v.AsString();
    });
  }

  const std::string_view colourKey =
      p->category == CatMap::IdOf(CategoryEnum::WHEELS) ? "Core Colour" : "Colour";
  std::string colourText;
  FirstSeen seen;
  fields.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
    if (key == colourKey && seen(1))
      colourText = v.AsString();
    else if (key == "Compatibility Algorithm" && seen(2))
      p->comp_alg = engine::Strings::Lower(v.AsString());
  });
  p->colors = ParseColours(std::move(colourText));
  for (auto& colour : p->colors) CreateColors(p->category, colour);

  int markedOptions = 0;
  p->options.reserve(options.Size());
  for (engine::JsonNode o : options.Items()) {
    auto option = std::make_shared<ProductOption>();
    engine::JsonNode values;
    FirstSeen once;
    o.ForEachMember([&](std::string_view key, const engine::JsonNode& v) {
      if (Is(key, "id") && once(1))
        option->id = v.AsInt();
      else if (Is(key, "name") && once(2))
        option->name = v.AsString();
      else if (Is(key, "values") && once(4))
        values = v;
    });
    bool marked = false;
    option->values.reserve(values.Size());
    for (engine::JsonNode v : values.Items()) {
      auto value = ReadOptionValue(v);
      if (IsSellableVariant(value->sku)) {
        marked = true;
        ++sellableVariants;
      }
      option->values.push_back(std::move(value));
    }
    p->options.push_back(option);
    if (marked) {
      p->colorSizeOption = std::move(option);
      if (++markedOptions >= 2) Log::Info(p->colorSizeOption->name);
    }
  }

  if (model.valid()) {
    std::string text = model.AsString();
    p->hasModel = !text.empty() && text != "fake";
    p->assetBundle = engine::UnicodeCategory::RemoveOther(text);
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
  for (engine::JsonNode element : list.Items())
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
  for (engine::JsonNode e : doc->root()["categories"].Items()) {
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
  for (engine::JsonNode e : doc->root()["brands"].Items()) {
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

void ServerAPI::UpdateProductsCompatibility2(int catID) {
  ProductsManager* selection = ProductsManager::Instance();
  static const std::vector<std::string> none;
  const auto& ruledOut =
      selection && selection->incompatibleTypes ? *selection->incompatibleTypes : none;
  for (auto& p : allProducts)
    p->is_compatible = std::find(ruledOut.begin(), ruledOut.end(), p->comp_alg) == ruledOut.end();
  if (auto* ui = UIManager::Instance()) ui->UpdateCategoryCompality(catID);
}

}  // namespace scooter
