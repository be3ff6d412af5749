/*
 * Turns the Base64 data of a build into a composited PNG. Render checks the data, picks an entry
 * for each slot from the angle's layout, works out positions outwards from the deck, and blends
 * the images onto a canvas cropped to fit them. LoadLayout and LoadImage share cache_ under
 * mutex_, held for lookups and stores but not for file reading, so two threads may load the same
 * file at once. LoadLayout must run before LoadImage for an angle, since it is what notices a
 * changed data.json and drops that angle's images.
 */
#include "server/BuildPicture.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "engine/text/Base64.h"
#include "server/Catalogue.h"

namespace scooter::server {

namespace {

using engine::JsonNode;
using Entry = BuildPicture::Entry;
using Point = BuildPicture::Point;

// Compared with the category of the catalogue's products; kWheels picks both the front and the
// rear wheel picture.
constexpr int kDeck = 22, kFork = 23, kWheels = 42, kBar = 43, kHeadset = 47, kClamp = 45,
              kGrips = 48, kGriptape = 49;
// Largest side in pixels. A canvas of 8192 by 8192 with four floats a pixel already takes 1 GiB.
constexpr int kMaxCanvas = 8192;

// Picture names come from the renderer's document; still, none may leave the angle folder.
bool SafePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // The test is <= and not <, so that "a/" yields an empty last segment and is refused.
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string seg =
        p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

Point ReadPoint(const JsonNode& n) { return {n.GetFloat("x"), n.GetFloat("y")}; }

struct Chosen {
  int id = 0;
  std::string sku = "null";
};

// The best entry for a product: same id, then the most of sku, griptape, griptape sku and
// handlebar angle matching; the category's default picture when the product has none.
const Entry* Pick(const std::vector<Entry>* list, const std::optional<Chosen>& product,
                  const std::optional<Chosen>& griptape, const std::string& angleStep) {
  if (!list) return nullptr;
  // Each weight outranks the sum of the lower ones: a matching angle step (16) beats all the rest
  // (4 + 2 + 1), and a matching sku (4) beats both griptape matches (2 + 1).
  auto score = [&](const Entry& e) {
    int s = 0;
    if (!angleStep.empty() && e.angle_step == angleStep) s += 16;
    if (product && e.sku == product->sku) s += 4;
    // No griptape is compared as "0" and "null", so an entry for a bare deck scores those points
    // only when it carries these texts.
    std::string tapeId = griptape ? std::to_string(griptape->id) : "0";
    std::string tapeSku = griptape ? griptape->sku : "null";
    if (e.griptape == tapeId) s += 2;
    if (e.griptape_sku == tapeSku) s += 1;
    return s;
  };
  auto best = [&](const std::string& id) -> const Entry* {
    const Entry* found = nullptr;
    int bestScore = -1;
    for (const Entry& e : *list) {
      if (e.id != id) continue;
      int s = score(e);
      // Strictly greater, so the earliest entry in the document wins a tie. Starting from -1 lets
      // an entry with score 0 be found, which is how an unknown sku still gets a picture of its
      // product.
      if (s > bestScore) {
        bestScore = s;
        found = &e;
      }
    }
    return found;
  };
  if (product)
    if (const Entry* e = best(std::to_string(product->id))) return e;
  // May be null as well, and the slot then stays empty.
  return best("default");
}

// An absent point is reported as such, so that the caller can leave the part out and not place it
// at 0, 0.
std::optional<Point> PointOf(const Entry& e, const char* name) {
  auto it = e.points.find(name);
  if (it == e.points.end()) return std::nullopt;
  return it->second;
}

// Appends, so the encoder may hand over its output in one piece or in several.
void WriteToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

}  // namespace

BuildPicture::BuildPicture(const Catalogue& catalogue, std::string screensDir)
    : catalogue_(catalogue), screensDir_(std::move(screensDir)) {}

BuildPicture::~BuildPicture() = default;

std::shared_ptr<const BuildPicture::Layout> BuildPicture::LoadLayout(int angle,
                                                                     std::string* error) const {
  std::string path = engine::Files::Combine(screensDir_, std::to_string(angle), "data.json");
  struct stat st {};
  // Asked on each call, so a new run of the renderer is picked up without a restart.
  if (::stat(path.c_str(), &st) != 0) {
    *error = "no pictures for angle " + std::to_string(angle);
    return nullptr;
  }
  // Nanoseconds are included so that two writes within one second can be told apart.
  int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(angle);
    // The shared pointer keeps this layout alive for its user even if another thread replaces the
    // cache entry meanwhile.
    if (it != cache_.end() && it->second.mtime == mtime) return it->second.layout;
  }
  auto text = engine::Files::ReadAllBytes(path);
  auto doc = text ? engine::JsonDocument::Parse(*text) : nullptr;
  // A failure is not cached, so the next request reads the document again.
  if (!doc || !doc->root().IsObject()) {
    engine::Log::Error("BuildPicture: " + path + " is not a points document");
    *error = "the points document of angle " + std::to_string(angle) + " is unreadable";
    return nullptr;
  }
  auto layout = std::make_shared<Layout>();
  JsonNode root = doc->root();
  for (const std::string& key : root.Keys()) {
    // Skips "_BoardPoint", which is an object and is read after the loop.
    if (!root[key].IsArray()) continue;
    auto& list = layout->lists[key];
    for (const JsonNode& n : root[key].Elements()) {
      Entry e;
      e.id = n.GetString("id");
      e.path = n.GetString("path");
      e.sku = n.GetString("sku");
      e.griptape = n.GetString("griptape");
      e.griptape_sku = n.GetString("griptape_sku");
      e.angle_step = n.GetString("angle_step");
      e.layer = n.GetInt("layer");
      JsonNode points = n["points"];
      for (const std::string& name : points.Keys()) e.points[name] = ReadPoint(points[name]);
      list.push_back(std::move(e));
    }
  }
  layout->boardPoint = ReadPoint(root["_BoardPoint"]);
  // The time stored is the one taken before reading. If the file was rewritten in between, the
  // next call sees a different time and reads it again.
  std::lock_guard<std::mutex> lock(mutex_);
  AngleCache& c = cache_[angle];
  c.mtime = mtime;
  c.layout = layout;
  c.images.clear();  // the renderer ran again: its pictures may have changed too
  return layout;
}

std::shared_ptr<const BuildPicture::Image> BuildPicture::LoadImage(int angle,
                                                                   const std::string& path) const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A null image found here is returned as it is, so a picture that failed to load is not tried
    // again until LoadLayout clears the angle.
    auto& images = cache_[angle].images;
    auto it = images.find(path);
    if (it != images.end()) return it->second;
  }
  std::shared_ptr<Image> image;
  if (SafePath(path)) {
    std::string file = engine::Files::Combine(screensDir_, std::to_string(angle), path + ".png");
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds; n receives the file's own channel
    // count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (pixels) {
      image = std::make_shared<Image>();
      image->width = w;
      image->height = h;
      image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
      stbi_image_free(pixels);
    } else {
      engine::Log::Warning("BuildPicture: cannot read " + file);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  cache_[angle].images[path] = image;  // a missing picture is remembered as missing
  return image;
}

// Faults in the data give 400 before the layout is loaded. A missing layout, no usable picture or
// an implausible canvas gives 404, and a failed encoding 500.
BuildPicture::Result BuildPicture::Render(std::string_view data) const {
  auto bad = [](std::string why) {
    return Result{400, std::move(why), "text/plain; charset=utf-8"};
  };
  auto decoded = engine::Base64::Decode(data);
  if (!decoded) return bad("data is not Base64");
  auto doc = engine::JsonDocument::Parse(*decoded);
  if (!doc || !doc->root().IsObject() || !doc->root()["parts"].IsArray())
    return bad("data is not a part list");
  JsonNode root = doc->root();
  int angle = root.GetInt("angle");
  if (angle < 0) return bad("angle must not be negative");

  // The first part of each category counts; parts the catalogue doesn't know are left out.
  std::map<int, Chosen> chosen;
  for (const JsonNode& p : root["parts"].Elements()) {
    if (!p.IsObject()) return bad("a part is not an object");
    Chosen c;
    c.id = p.GetInt("id");
    // A JSON null and an empty sku both become the text "null", which is what the entries are
    // compared with.
    c.sku = p["sku"].IsNull() ? "null" : p.GetString("sku");
    if (c.sku.empty()) c.sku = "null";
    const Catalogue::Product* product = catalogue_.Find(c.id);
    if (!product) continue;
    // emplace leaves an existing key alone, which is what makes the first part of a category
    // count.
    chosen.emplace(product->category, c);
  }
  auto of = [&](int category) -> std::optional<Chosen> {
    auto it = chosen.find(category);
    if (it == chosen.end()) return std::nullopt;
    return it->second;
  };

  std::string error;
  auto layout = LoadLayout(angle, &error);
  if (!layout) return Result{404, error, "text/plain; charset=utf-8"};
  auto list = [&](const char* name) -> const std::vector<Entry>* {
    auto it = layout->lists.find(name);
    return it == layout->lists.end() ? nullptr : &it->second;
  };

  const auto none = std::optional<Chosen>();
  // Only the deck is matched on griptape. The empty angle step switches that term of the score
  // off.
  const Entry* deck = Pick(list("boards"), of(kDeck), of(kGriptape), "");
  const Entry* fork = Pick(list("forks"), of(kFork), none, "");
  const Entry* front = Pick(list("front_wheels"), of(kWheels), none, "");
  const Entry* rear = Pick(list("rear_wheels"), of(kWheels), none, "");
  const Entry* headset = Pick(list("headsets"), of(kHeadset), none, "");
  const Entry* clamp = Pick(list("clamps"), of(kClamp), none, "");
  const Entry* bar = Pick(list("handlebars"), of(kBar), none, "");
  // The bar has to be picked before the grips, which were rendered per bar geometry: a bar with
  // "3_0_0" draws the grip entries with "3_0_0".
  std::string angleStep = bar ? bar->angle_step : "";
  const Entry* left = Pick(list("left_grip"), of(kGrips), none, angleStep);
  const Entry* right = Pick(list("right_grip"), of(kGrips), none, angleStep);

  struct Placed {
    const Entry* entry;
    Point origin;  // top-left corner of the picture on the canvas
  };
  std::vector<Placed> placed;
  // Places `part` with its pivot on `parent`'s attach point; gives where its corner went.
  auto place = [&](const Entry* part, const Entry* parent, std::optional<Point> parentOrigin,
                   const char* point) -> std::optional<Point> {
    // A part that could not be placed passes its empty origin on: without a headset the clamp, the
    // bar and both grips are left out too.
    if (!part || !parent || !parentOrigin) return std::nullopt;
    auto attach = PointOf(*parent, point);
    auto pivot = PointOf(*part, "pivot");
    if (!attach || !pivot) return std::nullopt;
    // With the deck's corner at (240, 393), a "_ForkPoint" of (116, -2) and a fork pivot of (5,
    // 0), the fork's corner is (240 + 116 - 5, 393 - 2 - 0) = (351, 391).
    Point origin{parentOrigin->x + attach->x - pivot->x, parentOrigin->y + attach->y - pivot->y};
    placed.push_back({part, origin});
    return origin;
  };
  std::optional<Point> deckOrigin;
  if (deck)
    if (auto pivot = PointOf(*deck, "pivot")) {
      deckOrigin = Point{layout->boardPoint.x - pivot->x, layout->boardPoint.y - pivot->y};
      placed.push_back({deck, *deckOrigin});
    }
  // Parents come before children from here on, as each call needs the corner of the part it hangs
  // on.
  auto forkOrigin = place(fork, deck, deckOrigin, "_ForkPoint");
  place(rear, deck, deckOrigin, "_RearWheel");
  auto headsetOrigin = place(headset, deck, deckOrigin, "_HeadsetPoint");
  place(front, fork, forkOrigin, "_FrontWheel");
  place(clamp, headset, headsetOrigin, "_ClampPoint");
  // The bar hangs on the headset's point and not on the clamp, so it stays when the clamp has no
  // picture.
  auto barOrigin = place(bar, headset, headsetOrigin, "_ClampPoint");
  place(left, bar, barOrigin, "_LeftGripPoint");
  place(right, bar, barOrigin, "_RightGripPoint");

  struct Layer {
    std::shared_ptr<const Image> image;
    int x, y, layer;
  };
  std::vector<Layer> layers;
  // The first picture replaces all four values. With no picture they must not be subtracted, as
  // that would overflow; the empty check below returns first.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (const Placed& p : placed) {
    auto image = LoadImage(angle, p.entry->path);
    // Parts hanging on this one keep their places, as positions come from the points and not from
    // the pictures.
    if (!image) continue;
    // Rounded once, from the summed float position, so rounding errors do not add up along the
    // chain of parts.
    int x = static_cast<int>(std::lround(p.origin.x)),
        y = static_cast<int>(std::lround(p.origin.y));
    layers.push_back({image, x, y, p.entry->layer});
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x + image->width);
    maxY = std::max(maxY, y + image->height);
  }
  if (layers.empty())
    return Result{404, "no part of this build has a picture", "text/plain; charset=utf-8"};
  int width = maxX - minX, height = maxY - minY;
  // Checked before the canvas is allocated, as its size follows from the document's points.
  if (width <= 0 || height <= 0 || width > kMaxCanvas || height > kMaxCanvas)
    return Result{404, "the points document places the parts implausibly",
                  "text/plain; charset=utf-8"};
  // Stable, so parts on the same layer keep the order in which they were placed.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.layer < b.layer; });

  // Straight-alpha "over" compositing onto a transparent canvas, lowest layer first.
  std::vector<float> canvas(static_cast<size_t>(width) * height * 4, 0.0f);
  for (const Layer& l : layers) {
    for (int y = 0; y < l.image->height; ++y) {
      for (int x = 0; x < l.image->width; ++x) {
        const unsigned char* s = &l.image->rgba[(static_cast<size_t>(y) * l.image->width + x) * 4];
        float sa = s[3] / 255.0f;
        // Besides saving work, this keeps oa above zero for the division below.
        if (sa <= 0) continue;
        // Subtracting minX and minY moves document coordinates to the cropped canvas, whose corner
        // is (0, 0).
        float* d = &canvas[(static_cast<size_t>(y + l.y - minY) * width + (x + l.x - minX)) * 4];
        float da = d[3];
        float oa = sa + da * (1 - sa);
        // Colours are stored unmultiplied, hence the division by oa. White at alpha 0.5 over
        // opaque black gives oa = 1 and a colour of (1 * 0.5 + 0) / 1 = 0.5.
        for (int c = 0; c < 3; ++c) d[c] = (s[c] / 255.0f * sa + d[c] * da * (1 - sa)) / oa;
        d[3] = oa;
      }
    }
  }
  std::vector<unsigned char> out(canvas.size());
  for (size_t i = 0; i < canvas.size(); ++i)
    out[i] = static_cast<unsigned char>(std::lround(std::clamp(canvas[i], 0.0f, 1.0f) * 255.0f));
  Result result{200, {}, "image/png"};
  if (!stbi_write_png_to_func(&WriteToString, &result.body, width, height, 4, out.data(),
                              width * 4))
    return Result{500, "the picture could not be encoded", "text/plain; charset=utf-8"};
  return result;
}

}  // namespace scooter::server
