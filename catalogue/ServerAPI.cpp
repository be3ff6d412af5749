/*
 * Loads the packaged JSON catalogue into shared product, category and brand records, sorts the
 * products into per-category lists, restores the last build and answers lookups over the result.
 * Start launches one loading task that runs the readers in a fixed order. A reader that cannot use
 * its document calls MakeNewLoadingAttempt, which stops the running tasks, raises the attempt
 * number and starts again after a growing wait; the superseded task compares its own number after
 * each step and ends. The category lists point at the same Product objects as allProducts, so a
 * changed compatibility flag shows in both.
 */
#include "catalogue/ServerAPI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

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

// Removes every `what` from the first `n` characters of `s`, left to right, each search
// going on after the piece it removed; returns the new length.
size_t RemoveAll(char* s, size_t n, std::string_view what) {
  // An empty piece would match everywhere without moving `at` forward, so it is turned away before
  // the loop. The compaction is done in place: `kept` never passes `at`, so characters not yet
  // examined are still intact.
  if (what.empty()) return n;
  size_t kept = 0;
  for (size_t at = 0; at < n;) {
    if (s[at] == what.front() && n - at >= what.size() &&
        std::string_view(s + at, what.size()) == what)
      at += what.size();
    else
      s[kept++] = s[at++];
  }
  return kept;
}

// "[ \"Black\", \"Blue\" ]" -> Black, Blue. Empty pieces are kept.
std::vector<std::string> ParseColours(std::string_view colourText) {
  std::vector<std::string> out;
  if (colourText.empty()) return out;
  // The text is cut down in three passes: [ "Black", "Blue" ] loses "[ ", then " ]", then the
  // quotes, which leaves Black, Blue for the split. Each reader thread has its own buffer, so
  // products can be parsed in parallel.
  thread_local std::string text;  // kept from product to product: no allocation for each
  text.assign(colourText);
  size_t n = RemoveAll(text.data(), text.size(), ServerAPI::openSquareBracketsSpace);
  n = RemoveAll(text.data(), n, ServerAPI::spaceClosedSquareBracket);
  n = RemoveAll(text.data(), n, "\"");
  const std::string_view rest(text.data(), n);
  const std::string_view sep = ServerAPI::colorSeparator.front();
  // The separators are counted first so that the vector is allocated once: one separator gives two
  // pieces, and a text without any gives one.
  size_t pieces = 1;
  for (size_t at = rest.find(sep); at != std::string_view::npos;
       at = rest.find(sep, at + sep.size()))
    ++pieces;
  out.reserve(pieces);
  size_t start = 0;
  for (size_t at = rest.find(sep); at != std::string_view::npos; at = rest.find(sep, start)) {
    out.emplace_back(rest.substr(start, at - start));
    start = at + sep.size();
  }
  out.emplace_back(rest.substr(start));
  return out;
}

// A value's lenient text, viewed in place when it is a string.
std::string_view TextOf(const engine::JsonNode& v, std::string& storage) {
  // The view points either into the document or into `storage`, so it is valid only until
  // `storage` is changed or used for another call.
  if (auto s = v.StringValue()) return *s;
  v.AsString(storage);
  return storage;
}

// A large catalogue is read on up to this many threads, each with at least this many products
// (below that a thread costs more than it saves).
constexpr size_t kReaderThreads = 8;
constexpr size_t kProductsPerReaderThread = 8192;

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

int ParseDecimal(std::string_view text) {
  // The whole text has to be a number in int range: "12" gives 12 and "-5" gives -5, while "12a",
  // " 12", an empty text and an overflowing number give 0. A result of 0 therefore does not tell a
  // real zero from unreadable text.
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
  // Once the count has passed `cap` the result is no longer the true length, merely a number above
  // `cap`, so callers may only compare it with the cap they gave.
  switch (n.type()) {
    case Type::Missing:
      return 0;
    case Type::Object: {
      size_t len = 2;
      bool first = true;
      for (auto member : n.Members()) {
        // Adds the comma before every member but the first, the quoted key and the colon. For
        // {"amount":5} with a cap of 10 that is 2 + 8 + 1 = 11, so the count stops before it looks
        // at the value.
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

// Takes the addresses from the settings, with local ones for those left empty, and registers this
// object as the instance. The picture address is copied from the production address here, so the
// later switch to the test server in RunStartupSteps does not move the pictures.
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
  // Clears the pointer only while it still names this object; if a newer instance has registered
  // itself in the meantime, it stays registered.
  if (mInstance == this) mInstance = nullptr;
}

// The quoted names are the keys under which a visitor meets these settings, odd spellings
// included, so changing one cuts it off from values kept under the old key.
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

// Shared by the first start, with no delay, and by every retry. The delay is stored before the
// task is started because the task picks it up as its first step.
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
  // The conversion to ASCII comes last so that it covers the complete envelope, the currency code
  // included.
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

// The request is taken by value so that it lives in this coroutine's frame until the transfer
// ends; a reference would dangle as soon as SendStartupRequest returned.
engine::Task ServerAPI::Forget(engine::HttpRequest request) { co_await request; }

engine::Task ServerAPI::LoadConfiguratorDB() {
  // The wait is taken over and reset at once, so it applies to this task alone.
  const float wait = nextAttemptDelay_;
  nextAttemptDelay_ = 0;
  // A retry begins in a later frame, never inside the reader call that failed.
  if (wait > 0) co_await engine::Seconds{wait};
  // Each step below that can fail or suspend is followed by a check of this number. When a reader
  // has failed, MakeNewLoadingAttempt has already raised the counter and started a successor, and
  // carrying on would leave two tasks filling the same lists.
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
  // Needs the products from CreateProducts, and has to run before anything asks for an index in a
  // category list.
  BuildCategoryLists();

  LoadManager* loader = LoadManager::Instance();
  if (loader) {
    engine::TaskHandle initializing = StartTask(loader->Initialize());
    // Restoring a build waits until the loader has finished initializing. The task is suspended
    // meanwhile, so another attempt may have begun by the time it resumes.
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
  // From here on MakeLocalAutosave may overwrite or delete the saved build according to the
  // selection. Set any earlier, a pause during loading could replace the shopper's build with an
  // empty one.
  buildRestored_ = true;

  if (auto* ui = UIManager::Instance(); ui && loadingBarShown_) {
    loadingBarShown_ = false;
    ui->HideLoadingBarConfigurator();
  }
  // A completed load ends the run of failures, so a later failure waits firstRetryDelay again
  // instead of the last long delay.
  failedAttempts_ = 0;
  ready_ = true;
}

// Called from inside a reader, so the failed loading task is still running underneath. The tasks
// are stopped before RunStartupSteps, since stopping them afterwards would also stop the new
// loading task.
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
  // With the default 2 s and a 60 s limit, successive failures wait 2, 4, 8, 16 and 32 s; the
  // sixth would give 64 and is held at 60.
  float delay = firstRetryDelay * std::pow(2.0f, static_cast<float>(failedAttempts_ - 1));
  delay = std::min(delay, maxRetryDelay);
  // Waiting at least one frame keeps the new attempt out of the failed reader call.
  if (!(delay > 0)) delay = 1e-4f;
  RunStartupSteps(delay);
}

void ServerAPI::OnApplicationPause(bool paused) {
  // Saves when the app goes to the background; coming back needs no action.
  if (paused) MakeLocalAutosave();
}

// Brings the autosave file in line with the current selection, then writes the user settings. A
// loaded complete scooter is not autosaved: the file is deleted and the method returns before the
// settings.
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
    // A configuration without a name is not written, and the previous autosave is removed so that
    // it does not come back at the next start.
    if (configuration.name.empty())
      SaveLoad::DeleteFile(SaveLoad::AutosaveFilename);
    else
      SaveLoad::SaveToFile(configuration, SaveLoad::AutosaveFilename);
  }
  if (auto* ui = UIManager::Instance())
    SaveLoad::SaveToFile(ui->UserSettings(), SaveLoad::SettingsFilename);
}

// --- the catalogue reader

// Each element's wanted members are found in one walk; the first of repeated keys counts, as
// a lookup by name would find it.
namespace {
// Reads a single price with the lenient accessors, whereas ReadPriceRecords below accepts an
// amount only from a number and the texts only from strings.
ProductPrice ReadPrice(const engine::JsonNode& price) {
  ProductPrice pp;
  engine::JsonNode amount, code, token;
  price.FindMembers({{"amount", &amount}, {"currency_code", &code}, {"currency_token", &token}});
  pp.amount = amount.AsFloat();
  code.AsString(pp.currency_code);
  token.AsString(pp.currency_token);
  return pp;
}

// "prices" as the record serialiser reads an array of records (JsonHelper::getJsonArray):
// absent unless an array; an object element by name with strict types (the first of
// repeated keys), anything else a default price.
std::optional<std::vector<ProductPrice>> ReadPriceRecords(const engine::JsonNode& list) {
  if (!list.IsArray()) return std::nullopt;
  std::vector<ProductPrice> out;
  out.reserve(list.Size());
  list.ForEachItem([&](const engine::JsonNode& element) {
    // The record is added before the element is examined, so an element that is not an object
    // still takes its place, with default values, and later prices keep their positions.
    ProductPrice& pp = out.emplace_back();
    engine::JsonNode amount, token, code;
    element.FindMembers(
        {{"amount", &amount}, {"currency_token", &token}, {"currency_code", &code}});
    // The JSON number is a double and may lie outside the range of float, so it is clamped instead
    // of plainly converted.
    if (auto d = amount.NumberValue()) pp.amount = engine::reflect_detail::ClampTo<float>(*d);
    if (auto t = token.StringValue()) pp.currency_token.assign(*t);
    if (auto c = code.StringValue()) pp.currency_code.assign(*c);
  });
  return out;
}

std::shared_ptr<ProductOptionValue> ReadOptionValue(const engine::JsonNode& v) {
  auto value = std::make_shared<ProductOptionValue>();
  engine::JsonNode id, name, sku, inventory, price, prices;
  v.FindMembers({{"id", &id},
                 {"name", &name},
                 {"sku", &sku},
                 {"inventory_level", &inventory},
                 {"price", &price},
                 {"prices", &prices}});
  value->id = id.AsInt();
  name.AsString(value->name);
  sku.AsString(value->sku);
  value->inventory_level = inventory.AsInt();
  // An entry such as null (4 characters) or {} (2) leaves the field unset, which keeps "no price"
  // apart from a price of zero.
  if (CarriesPrice(price)) value->price = ReadPrice(price);
  if (CarriesPrice(prices)) value->prices = ReadPriceRecords(prices);
  return value;
}

std::shared_ptr<ProductOption> ReadOption(const engine::JsonNode& o) {
  auto option = std::make_shared<ProductOption>();
  engine::JsonNode id, name, values;
  o.FindMembers({{"id", &id}, {"name", &name}, {"values", &values}});
  option->id = id.AsInt();
  name.AsString(option->name);
  option->values.reserve(values.Size());
  // Values are kept in document order; the positions returned by GetProductOptionIndex refer to
  // this order.
  values.ForEachItem(
      [&](const engine::JsonNode& v) { option->values.push_back(ReadOptionValue(v)); });
  return option;
}

// A value with a sellable sku marks its option as the product's variants.
int SellableVariants(const ProductOption& option) {
  int n = 0;
  for (const auto& value : option.values) n += IsSellableVariant(value->sku) ? 1 : 0;
  return n;
}
}  // namespace

// Builds one record from one array element. Several threads run this at once, so it writes nothing
// but the new record and the tally passed in, and each thread must bring its own tally. Anything
// added here that changes the component or logs directly would break that.
std::shared_ptr<Product> ServerAPI::ReadProduct(const engine::JsonNode& e, ReadTally& tally) const {
  auto p = std::make_shared<Product>();
  engine::JsonNode id, name, weight, category, brand, fields, sku, inventory, compatible, archived,
      options, model;
  e.FindMembers({{"id", &id},
                 {"name", &name},
                 {"weight", &weight},
                 {"category", &category},
                 {"brand", &brand},
                 {"fields", &fields},
                 {"sku", &sku},
                 {"inventory_level", &inventory},
                 {"is_compatible", &compatible},
                 {"archived", &archived},
                 {"options", &options},
                 {"model", &model}});
  p->id = id.AsInt();
  name.AsString(p->name);
  p->weight = weight.AsFloat();
  p->category = category.AsInt();
  sku.AsString(p->sku);
  p->inventory_level = inventory.AsInt();
  p->is_compatible = compatible.AsBool();
  p->archived = archived.AsBool();

  static constexpr std::string_view kImages = "/files/images/products/";
  // Sixteen characters hold any 32-bit id, sign included. Id 42 gives the base address followed by
  // /files/images/products/42.jpg.
  char digits[16];
  auto idEnd = std::to_chars(digits, digits + sizeof digits, p->id).ptr;
  p->primary_image.reserve(productImageBaseUrl.size() + kImages.size() + 16);
  p->primary_image.append(productImageBaseUrl).append(kImages).append(digits, idEnd).append(".jpg");

  engine::JsonNode brandId, brandName;
  brand.FindMembers({{"id", &brandId}, {"name", &brandName}});
  p->brand_id = brandId.AsInt();
  brandName.AsString(p->brand_name);

  static const int wheels = CatMap::IdOf(CategoryEnum::WHEELS);
  engine::JsonNode colour, algorithm;
  // Wheels carry their colour under a different field name from other products, so the category
  // must have been read before this point.
  fields.FindMembers({{p->category == wheels ? "Core Colour" : "Colour", &colour},
                      {"Compatibility Algorithm", &algorithm}});
  std::string text;
  // `text` is reused as storage by each TextOf call below. That works because the colours are
  // copied out before the algorithm is read, and the lowered algorithm is stored before the model
  // is.
  p->colors = ParseColours(TextOf(colour, text));
  for (auto& c : p->colors) AddOnce(tally.colours[p->category], c);
  p->comp_alg = engine::Strings::Lower(TextOf(algorithm, text));

  int markedOptions = 0;
  p->options.reserve(options.Size());
  options.ForEachItem([&](const engine::JsonNode& o) {
    auto option = ReadOption(o);
    const int sellable = SellableVariants(*option);
    // The option is shared, not copied: `options` takes its reference first, because the move
    // below empties the local pointer.
    p->options.push_back(option);
    if (sellable > 0) {
      tally.sellableVariants += sellable;
      // The last option with sellable values wins. If "Size" and then "Colour" both have some,
      // colorSizeOption ends up as "Colour" and one log line, "Colour", is recorded, since logging
      // begins with the second marked option.
      p->colorSizeOption = std::move(option);
      if (++markedOptions >= 2) tally.logLines.push_back(p->colorSizeOption->name);
    }
  });

  if (model.valid()) {
    const std::string_view bundle = TextOf(model, text);
    // The bundle and asset names are filled in whenever the member is present, even for "fake", so
    // hasModel is the field that tells whether there is a model.
    p->hasModel = !bundle.empty() && bundle != "fake";
    p->assetBundle = engine::UnicodeCategory::RemoveOther(bundle);
    p->assetName = "product";
  }
  return p;
}

// Replaces the whole product list. It is emptied first, so a failed read leaves no products from
// an earlier load. A document whose "products" is present but not an array counts as read, with no
// products.
void ServerAPI::CreateProducts(std::string_view prJsonString) {
  Log::Info("CreateProducts");
  allProducts = {};
  auto doc = engine::JsonDocument::Parse(prJsonString);
  if (!doc || !doc->root().Has("products")) {
    MakeNewLoadingAttempt("products");
    return;
  }
  // A large catalogue is read in runs on several threads; the records, the colours and the
  // log come out in document order all the same.
  const engine::JsonNode list = doc->root()["products"];
  const std::vector<engine::JsonNode> elements =
      list.IsArray() ? list.Elements() : std::vector<engine::JsonNode>{};
  const size_t n = elements.size();
  // hardware_concurrency may return 0 when the number is unknown; raising it to 1 keeps the upper
  // bound of the clamp below from falling under its lower bound.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // With 25000 products and four cores, 25000 / 8192 gives 3 runs. Below 16384 products there is a
  // single run and no extra thread is started.
  const size_t runs =
      std::clamp<size_t>(n / kProductsPerReaderThread, 1, std::min<size_t>(cores, kReaderThreads));
  // Sized before the threads start: each one then writes to its own slots and the vector never
  // reallocates, so no lock is needed.
  allProducts.resize(n);
  std::vector<ReadTally> tallies(runs);
  std::vector<std::exception_ptr> failures(runs);
  auto readRun = [&](size_t run) {
    try {
      // Neighbouring runs share a boundary computed by the same formula, so no element is skipped
      // or read twice. Three runs over 25000 elements cover 0 to 8333, 8333 to 16666 and 16666 to
      // 25000, each end excluded.
      for (size_t i = n * run / runs, end = n * (run + 1) / runs; i < end; ++i)
        allProducts[i] = ReadProduct(elements[i], tallies[run]);
    } catch (...) {
      // An exception leaving a thread's function would terminate the program, so it is kept here
      // and rethrown on the calling thread.
      failures[run] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(runs - 1);        // only starting a thread may fail below, never the list
  std::vector<size_t> runsHere{0};  // and any run no thread could be started for
  for (size_t run = 1; run < runs; ++run) {
    try {
      helpers.emplace_back(readRun, run);
    } catch (const std::system_error&) {
      runsHere.push_back(run);
    }
  }
  for (size_t run : runsHere) readRun(run);
  // The helpers refer to local variables of this method, so they must all be joined before the
  // results are read and before a stored exception is rethrown.
  for (auto& helper : helpers) helper.join();
  for (auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
  int sellableVariants = 0;
  // Runs are merged in ascending order, which restores document order for the log lines and for
  // the colours first met in each category.
  for (const ReadTally& tally : tallies) {
    sellableVariants += tally.sellableVariants;
    for (const auto& line : tally.logLines) Log::Info(line);
    for (const auto& [category, colours] : tally.colours)
      for (const auto& colour : colours) CreateColors(category, colour);
  }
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
    // The complete-scooter category is left out of the list, so GetCategory finds nothing for its
    // id and GetCategoryName answers "Unknown".
    if (c->id != COMPLETE_SCOOTER_CAT_ID) allCategories.push_back(std::move(c));
  }
  Log::Info("ALL CATEGORIES: " + std::to_string(allCategories.size()));
}

void ServerAPI::CreateBrands(std::string_view brandJsonString) {
  // Emptied before parsing, as in the other readers, so a retry does not append to brands from an
  // earlier attempt.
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
  // allColors outlives a reload, so the duplicate check also keeps a second reading of the
  // catalogue from listing the colours twice.
  AddOnce(allColors[catID], color);
}

void ServerAPI::BuildCategoryLists() {
  auto build = [this](int categoryId) {
    std::vector<std::shared_ptr<Product>> list;
    for (auto& p : allProducts)
      if (p->category == categoryId) list.push_back(p);
    // Names are ordered by collation rather than by byte value, and the stable sort keeps products
    // with equal names in document order, so indices come out the same for the same catalogue.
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
  // A linear search in document order: with a repeated id the first product is returned. Callers
  // must expect null for an unknown id.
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
  // An unknown id gets a fresh placeholder that is not added to allBrands, so the caller has an
  // object to read. GetBrandName instead logs a warning and returns an empty text.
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

// Gives the position in the list as currently sorted, or -1. Such an index is out of date once
// BuildCategoryLists has run on a new catalogue.
int ServerAPI::IndexIn(const std::vector<std::shared_ptr<Product>>& list, int id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->id == id) return static_cast<int>(i);
  return -1;
}

int ServerAPI::GetProductFromCategoryIndex(int pID, int cID) const {
  // Only the part types have an index; compression and unknown categories give 0, and so
  // do complete scooters, which have no list.
  const PartCategory* row = PartCategories::ById(cID);
  // A category with a list gives -1 for a product it does not contain, whereas 0 means either the
  // first product or a category without an index.
  if (!row || !row->part || !row->list) return 0;
  return IndexIn(this->*row->list, pID);
}

int ServerAPI::GetProductOptionIndex(const Product& product, const std::string& optionName) {
  // Also -1 when no option of the product has a sellable variant, because ReadProduct then leaves
  // colorSizeOption unset.
  if (!product.colorSizeOption) return -1;
  auto& values = product.colorSizeOption->values;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] && values[i]->name == optionName) return static_cast<int>(i);
  return -1;
}

void ServerAPI::DebugLogColorFilterOptions() const {
  for (auto& [catId, colours] : allColors) {
    // The names come from allCategories, so colours of a category that is not in that list are
    // logged under "Unknown".
    std::string text = GetCategoryName(catId) + ": ";
    for (auto& c : colours) text += c + ", ";
    Log::Info(text);
  }
}

// Recomputes the flag for the products of every category, replacing whatever the catalogue or the
// server had set; `catID` only tells the UI which category to refresh. Without a selection or a
// list of ruled-out types every product counts as compatible.
void ServerAPI::UpdateProductsCompatibility2(int catID) {
  ProductsManager* selection = ProductsManager::Instance();
  static const std::vector<std::string> none;
  const auto& ruledOut =
      selection && selection->incompatibleTypes ? *selection->incompatibleTypes : none;
  // The comparison is exact and comp_alg was lower-cased when read, so a ruled-out type has to be
  // in lower case to match.
  for (auto& p : allProducts)
    p->is_compatible = std::find(ruledOut.begin(), ruledOut.end(), p->comp_alg) == ruledOut.end();
  if (auto* ui = UIManager::Instance()) ui->UpdateCategoryCompality(catID);
}

}  // namespace scooter
