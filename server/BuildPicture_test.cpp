/*
 * Checks the build picture end to end: a fixture writes flat-coloured part pictures and their
 * points document, the server is asked for /image.php, and single pixels of the returned PNG are
 * compared. Since each picture has a known colour and place, a pixel shows which entry was picked,
 * where it was put and what lies on top. SetUp adds the parts and then writes the document; Data
 * builds the address's value, and Fetch decodes the answer. Sample points are given in the
 * coordinates of the points document.
 */
#include "server/BuildPicture.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>

#include "engine/text/Base64.h"
#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using testing::ServerFixture;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Lets a failed comparison print the colours as numbers.
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Writes one angle of layered part pictures and their points document, in the layout the
// variant renderer produces: flat-coloured shapes standing in for rendered parts.
class ScreensFixture {
 public:
  explicit ScreensFixture(std::string dir) : dir_(std::move(dir)) {}

  // TBar is a full-width bar in rows 0 to 7 and a post 6 pixels wide from row 10 down; rows 8 and
  // 9 stay transparent. At a width of 60 the post covers columns 27 to 32.
  enum class Shape { Box, Disc, TBar };
  // Filled by position, so the order of the fields matters. The last three have defaults and can
  // be left off.
  struct Part {
    std::string list, id, path, sku;
    int layer;
    int w, h;
    Rgb colour;
    Shape shape;
    std::vector<std::pair<std::string, std::pair<int, int>>> points;  // "pivot" first
    std::string griptape = "", griptapeSku = "", angleStep = "";
  };

  void Add(const Part& p) {
    parts_.push_back(p);
    // Starts fully transparent; pixels outside the shape are skipped below and stay that way.
    std::vector<unsigned char> px(static_cast<size_t>(p.w) * p.h * 4, 0);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        bool in = true;
        if (p.shape == Shape::Disc) {
          // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical when its
          // width is even.
          float dx = x + 0.5f - p.w / 2.0f, dy = y + 0.5f - p.h / 2.0f;
          in = dx * dx + dy * dy <= (p.w / 2.0f) * (p.w / 2.0f);
        } else if (p.shape == Shape::TBar) {
          in = y < 8 || (x >= p.w / 2 - 3 && x < p.w / 2 + 3 && y >= 10);
        }
        if (!in) continue;
        unsigned char* d = &px[(static_cast<size_t>(y) * p.w + x) * 4];
        d[0] = static_cast<unsigned char>(p.colour.r);
        d[1] = static_cast<unsigned char>(p.colour.g);
        d[2] = static_cast<unsigned char>(p.colour.b);
        d[3] = 255;
      }
    std::string file = dir_ + "/0/" + p.path + ".png";
    // Paths such as "decks/default" hold a folder, which has to exist before the picture is
    // written.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    EXPECT_TRUE(stbi_write_png(file.c_str(), p.w, p.h, 4, px.data(), p.w * 4));
  }

  // Writes what Add has collected so far, so it has to be called after the last part is added. A
  // list without parts is written as an empty array.
  void WriteDocument(int boardX, int boardY) {
    std::string doc = "{";
    const char* lists[] = {"boards", "forks",      "front_wheels", "rear_wheels", "headsets",
                           "clamps", "handlebars", "left_grip",    "right_grip"};
    for (const char* list : lists) {
      doc += std::string("\"") + list + "\":[";
      bool first = true;
      // Entries keep the order of the Add calls, and that order decides ties when the server picks
      // a picture.
      for (auto& p : parts_) {
        if (p.list != list) continue;
        if (!first) doc += ",";
        first = false;
        // Layers and coordinates are written as quoted text, so the tests also depend on the
        // server reading numbers from strings. It does not read "color".
        doc += "{\"id\":\"" + p.id + "\",\"path\":\"" + p.path + "\",\"sku\":\"" + p.sku +
               "\",\"color\":\"x\",\"layer\":\"" + std::to_string(p.layer) + "\"";
        if (!p.griptape.empty())
          doc += ",\"griptape\":\"" + p.griptape + "\",\"griptape_sku\":\"" + p.griptapeSku + "\"";
        if (!p.angleStep.empty()) doc += ",\"angle_step\":\"" + p.angleStep + "\"";
        doc += ",\"points\":{";
        for (size_t i = 0; i < p.points.size(); ++i) {
          if (i) doc += ",";
          doc += "\"" + p.points[i].first + "\":{\"x\":\"" +
                 std::to_string(p.points[i].second.first) + "\",\"y\":\"" +
                 std::to_string(p.points[i].second.second) + "\"}";
        }
        doc += "}}";
      }
      doc += "],";
      // Puts the one key that is not an array between the lists, where the server's loop over the
      // keys has to pass over it.
      if (std::string(list) == "handlebars")
        doc += "\"_BoardPoint\":{\"x\":\"" + std::to_string(boardX) + "\",\"y\":\"" +
               std::to_string(boardY) + "\"},";
    }
    // The last list left a comma behind, which becomes the closing brace.
    doc.back() = '}';
    std::ofstream(dir_ + "/0/data.json") << doc;
  }

 private:
  std::string dir_;
  std::vector<Part> parts_;
};

using Shape = ScreensFixture::Shape;
// No two colours are the same, so a sampled pixel identifies its picture. The shapes are opaque,
// so blending returns these values unchanged.
const Rgb kDeckDefault{128, 128, 128}, kDeckBlack{30, 30, 30}, kDeckRed{200, 30, 30},
    kDeckRedTape{150, 0, 150}, kForkDefault{160, 160, 160}, kFork201{0, 200, 0},
    kWheelDefault{0, 0, 0}, kWheel301{250, 250, 0}, kHeadset{60, 60, 60}, kClampDefault{255, 0, 0},
    kClamp451{255, 128, 0}, kBarDefault{90, 40, 0}, kBar401{0, 0, 255}, kGripDefault{0, 128, 128},
    kGrip481Straight{0, 255, 255}, kGrip481Bent{255, 0, 255};

class BuildPictureTest : public ::testing::Test {
 protected:
  // The server is already constructed at this point; the pictures can still be written now because
  // it reads them on request.
  void SetUp() override {
    ScreensFixture s(server_.screensDir);
    using P = std::pair<int, int>;
    // The pivot is the centre of the 120 by 14 picture. Attach points may lie outside it: y = -30
    // puts the headset 30 pixels above the deck's top edge.
    auto deck = [&](std::string id, std::string path, std::string sku, Rgb c, std::string tape,
                    std::string tapeSku) {
      s.Add({"boards",
             id,
             path,
             sku,
             5,
             120,
             14,
             c,
             Shape::Box,
             {{"pivot", P{60, 7}},
              {"_ForkPoint", P{116, -2}},
              {"_RearWheel", P{8, 16}},
              {"_HeadsetPoint", P{116, -30}}},
             tape,
             tapeSku});
    };
    deck("default", "decks/default", "null", kDeckDefault, "", "");
    deck("101", "decks/101_DK-ALPHA-BLK_0_null", "DK-ALPHA-BLK", kDeckBlack, "0", "null");
    deck("101", "decks/101_DK-ALPHA-RED_0_null", "DK-ALPHA-RED", kDeckRed, "0", "null");
    // Same product and sku as the entry before, told apart by griptape alone. With griptape 491
    // chosen this one scores 4 + 2 + 1 = 7 and the other 4.
    deck("101", "decks/101_DK-ALPHA-RED_491_GT-CLASS-1", "DK-ALPHA-RED", kDeckRedTape, "491",
         "GT-CLASS-1");
    // The first element names std::pair because the list's type is deduced from it. The fork hangs
    // from its top middle and carries the wheel at its bottom middle.
    for (auto [id, c] : {std::pair{std::string("default"), kForkDefault}, {"201", kFork201}})
      s.Add({"forks",
             id,
             "forks/" + id,
             id == "201" ? "FK-ONE-01" : "null",
             2,
             10,
             44,
             c,
             Shape::Box,
             {{"pivot", P{5, 0}}, {"_FrontWheel", P{5, 44}}}});
    // The front wheel (layer 1) goes behind the fork (2), the rear wheel (3) behind the deck (5).
    for (auto [id, c] : {std::pair{std::string("default"), kWheelDefault}, {"301", kWheel301}}) {
      std::string sku = id == "301" ? "WH-STD-110" : "null";
      s.Add({"front_wheels",
             id,
             "wheels/" + id + "_front",
             sku,
             1,
             30,
             30,
             c,
             Shape::Disc,
             {{"pivot", P{15, 15}}}});
      s.Add({"rear_wheels",
             id,
             "wheels/" + id + "_rear",
             sku,
             3,
             30,
             30,
             c,
             Shape::Disc,
             {{"pivot", P{15, 15}}}});
    }
    // Only a default headset exists, and the clamp, the bar and the grips are all placed through
    // it.
    s.Add({"headsets",
           "default",
           "headsets/default",
           "null",
           6,
           14,
           12,
           kHeadset,
           Shape::Box,
           {{"pivot", P{7, 6}}, {"_ClampPoint", P{7, -40}}}});
    for (auto [id, c] : {std::pair{std::string("default"), kClampDefault}, {"451", kClamp451}})
      s.Add({"clamps",
             id,
             "clamps/" + id,
             id == "451" ? "CL-ONE-01" : "null",
             7,
             12,
             10,
             c,
             Shape::Box,
             {{"pivot", P{6, 5}}}});
    auto bar = [&](std::string id, Rgb c, std::string step) {
      ScreensFixture::Part p{
          "handlebars",
          id,
          "bars/" + id,
          id == "401" ? "BR-TWO-01" : "null",
          4,
          60,
          50,
          c,
          Shape::TBar,
          {{"pivot", P{30, 50}}, {"_LeftGripPoint", P{4, 4}}, {"_RightGripPoint", P{56, 4}}}};
      p.angleStep = step;
      s.Add(p);
    };
    // The two bars differ in angle step, and that is what selects the grip pictures.
    bar("default", kBarDefault, "0_0_0");
    bar("401", kBar401, "3_0_0");
    // Each grip is drawn for both angle steps. The pictures of 481 differ in colour between the
    // steps, so a test can tell which one was used; the default's do not.
    auto grips = [&](std::string id, std::string sku, Rgb c, std::string step) {
      for (const char* side : {"left", "right"}) {
        ScreensFixture::Part p{std::string(side) + "_grip",
                               id,
                               "grips/" + id + "_" + side + "_" + step,
                               sku,
                               side[0] == 'l' ? 8 : 9,
                               10,
                               10,
                               c,
                               Shape::Box,
                               {{"pivot", P{5, 5}}}};
        p.angleStep = step;
        s.Add(p);
      }
    };
    grips("default", "null", kGripDefault, "0_0_0");
    grips("default", "null", kGripDefault, "3_0_0");
    grips("481", "GR-SOFT-01", kGrip481Straight, "0_0_0");
    grips("481", "GR-SOFT-01", kGrip481Bent, "3_0_0");
    s.WriteDocument(300, 400);
  }

  // The build-picture address's data, as the configurator writes it: no spaces, ids as
  // numbers, the stored "null" sku as the JSON null.
  static std::string Data(const std::vector<std::pair<int, std::string>>& parts, int angle = 0) {
    std::string json = "{\"parts\":[";
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) json += ",";
      json += "{\"id\":" + std::to_string(parts[i].first) +
              ",\"sku\":" + (parts[i].second == "null" ? "null" : "\"" + parts[i].second + "\"") +
              "}";
    }
    json += "],\"angle\":" + std::to_string(angle) + "}";
    return engine::Base64::Encode(json);
  }

  struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Canvas coordinates of the points document; the picture is cropped to the parts, whose
    // top-left corner is (233, 266) for the fixture's layout.
    Rgb At(int x, int y) const {
      // 233 is the rear wheel's left edge, 240 + 8 - 15, from the deck's corner at 240. 266 is the
      // top of the grips, 267 + 4 - 5, from the bar's corner at 267.
      x -= 233;
      y -= 266;
      // Negative values cannot equal a real colour, and -1 (outside the picture) and -2
      // (transparent) stay distinct in a failure message.
      if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
      const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[3] == 0) return {-2, -2, -2};  // transparent
      return {p[0], p[1], p[2]};
    }
  };
  // The data goes into the address without percent-encoding. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  Picture Fetch(const std::string& data, const std::string& saveAs = "") {
    testing::HttpResponse r = server_.Get("/image.php?data=" + data);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.Header("content-type"), "image/png");
    if (!saveAs.empty()) std::ofstream(saveAs, std::ios::binary) << r.body;
    Picture pic;
    int n = 0;
    unsigned char* px =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                              static_cast<int>(r.body.size()), &pic.w, &pic.h, &n, 4);
    EXPECT_TRUE(px) << "not a picture";
    if (px) {
      pic.px.assign(px, px + static_cast<size_t>(pic.w) * pic.h * 4);
      stbi_image_free(px);
    }
    return pic;
  }

  ServerFixture server_;
};

TEST_F(BuildPictureTest, DefaultPartsStackByLayerOnTheirAttachPoints) {
  Picture p = Fetch(Data({}), std::string(::testing::TempDir()) + "/build_default.png");
  // From the rear wheel's left edge to the right grip's right edge: 326 + 56 - 5 + 10 = 387.
  EXPECT_EQ(p.w, 387 - 233);
  // From the top of the grips to the bottom of the front wheel: 391 + 44 + 15 = 450.
  EXPECT_EQ(p.h, 450 - 266);
  EXPECT_EQ(p.At(300, 400), kDeckDefault);   // the deck's pivot on "_BoardPoint"
  EXPECT_EQ(p.At(356, 412), kForkDefault);   // below the deck's "_ForkPoint"
  EXPECT_EQ(p.At(356, 400), kDeckDefault);   // the deck (5) over the fork's top (2)
  EXPECT_EQ(p.At(356, 428), kForkDefault);   // the fork (layer 2) over the front wheel (1)
  EXPECT_EQ(p.At(356, 445), kWheelDefault);  // the front wheel on the fork's "_FrontWheel"
  EXPECT_EQ(p.At(248, 415), kWheelDefault);  // the rear wheel below the deck's "_RearWheel"
  EXPECT_EQ(p.At(250, 400), kDeckDefault);   // the deck (5) over the rear wheel (3)
  EXPECT_EQ(p.At(356, 363), kHeadset);
  EXPECT_EQ(p.At(356, 314), kClampDefault);  // the clamp (7) over the bar's post (4)
  // Still on the bar's post, but above the clamp, which begins at y = 312.
  EXPECT_EQ(p.At(356, 300), kBarDefault);
  // The bar also covers this pixel and the next one; the grips show because their layers, 8 and 9,
  // are above its 4.
  EXPECT_EQ(p.At(330, 271), kGripDefault);
  EXPECT_EQ(p.At(382, 271), kGripDefault);
  EXPECT_EQ(p.At(240, 300), (Rgb{-2, -2, -2}));  // nothing there: transparent
}

TEST_F(BuildPictureTest, ChosenVariantsGriptapeAndBarGeometryPickThePictures) {
  // Fork 201 is sent without a variant, though its one entry has a sku: the matching id is enough
  // to prefer it to the default.
  Picture p = Fetch(Data({{101, "DK-ALPHA-RED"},
                          {491, "GT-CLASS-1"},
                          {201, "null"},
                          {301, "WH-STD-110"},
                          {451, "CL-ONE-01"},
                          {401, "BR-TWO-01"},
                          {481, "GR-SOFT-01"}}),
                    std::string(::testing::TempDir()) + "/build_chosen.png");
  EXPECT_EQ(p.At(300, 400), kDeckRedTape);  // the red deck with that griptape
  EXPECT_EQ(p.At(356, 412), kFork201);
  EXPECT_EQ(p.At(356, 445), kWheel301);
  EXPECT_EQ(p.At(248, 415), kWheel301);
  EXPECT_EQ(p.At(356, 314), kClamp451);
  EXPECT_EQ(p.At(356, 300), kBar401);
  EXPECT_EQ(p.At(330, 271), kGrip481Bent);  // grips rendered for this bar's angle key
  EXPECT_EQ(p.At(382, 271), kGrip481Bent);

  // Without a griptape the deck variant alone decides; with the default bar, its grips.
  p = Fetch(Data({{101, "DK-ALPHA-BLK"}, {481, "GR-SOFT-01"}}));
  // The black entry matches sku, griptape "0" and griptape sku "null" and scores 7; the red one
  // without griptape scores 3.
  EXPECT_EQ(p.At(300, 400), kDeckBlack);
  EXPECT_EQ(p.At(330, 271), kGrip481Straight);
  EXPECT_EQ(p.At(356, 412), kForkDefault);
  // A variant without a picture of its own falls back to the product's picture.
  p = Fetch(Data({{101, "DK-ALPHA-GOLD"}}));
  // No sku matches, so the black and the red entry without griptape both score 3, and black wins
  // because it was added first.
  EXPECT_EQ(p.At(300, 400), kDeckBlack);
}

TEST_F(BuildPictureTest, UnknownPartsAreLeftOut) {
  // The two PNGs are compared byte for byte, so unknown ids may change neither the choice of
  // pictures nor the crop.
  std::string plain = server_.Get("/image.php?data=" + Data({{101, "DK-ALPHA-RED"}})).body;
  std::string withUnknown =
      server_.Get("/image.php?data=" + Data({{999, "X"}, {101, "DK-ALPHA-RED"}, {55555, "null"}}))
          .body;
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, withUnknown);
}

TEST_F(BuildPictureTest, BaseSixtyFourPlusAndSlashArriveUnchanged) {
  // Find a part list whose Base64 holds both "+" and "/", as such addresses are not
  // percent-encoded.
  std::string data;
  // The low six bits of ">" are 62 and those of "?" are 63, the Base64 values of "+" and "/".
  // Varying how many of each are sent shifts them against the groups of three bytes until both
  // characters appear. Id 999 is not in the catalogue, so it does not affect the picture.
  for (int n = 0;
       n < 64 && (data.find('+') == std::string::npos || data.find('/') == std::string::npos); ++n)
    data = Data(
        {{101, "DK-ALPHA-RED"}, {999, std::string(n % 3, '>') + std::string(n / 3 % 3 + 1, '?')}});
  ASSERT_NE(data.find('+'), std::string::npos);
  ASSERT_NE(data.find('/'), std::string::npos);
  Picture p = Fetch(data);
  // The red deck, and not the default one, shows that the part list was read.
  EXPECT_EQ(p.At(300, 400), kDeckRed);
}

TEST_F(BuildPictureTest, BadDataIsRefused) {
  // In turn: text that is not Base64, Base64 of something other than JSON, no part list, a part
  // that is no object, a negative angle, and no data at all.
  for (std::string data : {std::string("%%%not-base64"), engine::Base64::Encode("not json"),
                           engine::Base64::Encode("{\"angle\":0}"),
                           engine::Base64::Encode("{\"parts\":[5],\"angle\":0}"),
                           engine::Base64::Encode("{\"parts\":[],\"angle\":-1}"), std::string()}) {
    EXPECT_EQ(server_.Get("/image.php?data=" + data).status, 400) << data;
  }
  EXPECT_EQ(server_.Get("/image.php").status, 400);
  // This data is well formed, so it gets past the 400 checks and fails at the layout: the fixture
  // writes folder 0 only.
  EXPECT_EQ(server_.Get("/image.php?data=" + Data({}, 3)).status, 404);  // no such angle
}

}  // namespace
}  // namespace scooter::server
