/*
 * Reads the products JSON into Part records and builds a model template from a record. Read keeps
 * the products that have a kind and a usable model name, stores their fields as text and settles
 * their colours and variants. BuildModel later parses those texts with Number, Millimetres and
 * Text, checks them and hands them to the builder of the part's kind. The kind word from KindOf
 * steers both stages.
 */
#include "content/tools/PartCatalogue.h"

#include <cstdlib>
#include <cstring>

#include "content/tools/BarModel.h"
#include "content/tools/ClampModel.h"
#include "content/tools/DeckModel.h"
#include "content/tools/ForkModel.h"
#include "content/tools/GripModel.h"
#include "content/tools/GriptapeModel.h"
#include "content/tools/HeadsetModel.h"
#include "content/tools/WheelModel.h"
#include "engine/json/JsonNode.h"

namespace scooter::content {
namespace {

// The catalogue's colour text: [ "Black", "Blue" ].
std::vector<std::string> Colours(std::string text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  // Erases each occurrence, not just the outer ones, so the quotes round every name go too. A
  // bracket goes only together with its inner space.
  for (const char* cut : {"[ ", " ]", "\""}) {
    for (size_t p; (p = text.find(cut)) != std::string::npos;) text.erase(p, std::strlen(cut));
  }
  size_t start = 0;
  while (true) {
    // For "Black, Blue" the first p is 5, giving "Black", and start moves to 7. The next search
    // finds nothing, so the rest, "Blue", is the last entry.
    size_t p = text.find(", ", start);
    out.push_back(text.substr(start, p == std::string::npos ? p : p - start));
    if (p == std::string::npos) return out;
    start = p + 2;
  }
}

// Wheels count as Metal because their main colour is the core's; Read checks the tyre colour
// against Urethane separately.
Palette::Surface SurfaceOf(const std::string& kind) {
  if (kind == "grips") return Palette::Surface::Rubber;
  if (kind == "griptape") return Palette::Surface::Print;
  return Palette::Surface::Metal;
}

}  // namespace

std::string PartCatalogue::KindOf(int category) {
  switch (category) {
    case 22:
      return "deck";
    case 23:
      return "fork";
    case 42:
      return "wheels";
    case 43:
      return "bar";
    case 45:
      return "clamp";
    case 47:
      return "headset";
    case 48:
      return "grips";
    case 49:
      return "griptape";
    default:
      return "";
  }
}

// A colour without a finish is reported, yet its part is still added, so a result does not mean
// that `errors` stayed empty. `errors` may be null.
std::optional<PartCatalogue> PartCatalogue::Read(const std::string& productsJson,
                                                 std::vector<std::string>* errors) {
  std::string parseError;
  auto doc = engine::JsonDocument::Parse(productsJson, &parseError);
  if (!doc || !doc->root().Has("products")) {
    if (errors) errors->push_back("the products document cannot be read: " + parseError);
    return std::nullopt;
  }
  PartCatalogue c;
  for (const engine::JsonNode& e : doc->root()["products"].Elements()) {
    Part p;
    p.id = e.GetInt("id");
    p.name = e.GetString("name");
    p.category = e.GetInt("category");
    p.kind = KindOf(p.category);
    p.bundle = e.GetString("model");
    // A product without a kind, or with the model name "fake", is left out without an error.
    if (p.kind.empty() || !e.Has("model") || p.bundle.empty() || p.bundle == "fake") continue;
    for (const std::string& k : e["fields"].Keys()) p.fields[k] = e["fields"].GetString(k);
    // Indexing adds an empty entry when the field is absent. Colours then gives an empty list, and
    // Text and Number later treat the empty entry as missing.
    p.colours = Colours(p.fields[p.category == 42 ? "Core Colour" : "Colour"]);
    if (p.category == 42) p.urethane = Colours(p.fields["Colour"]);

    // The variants: the last option holding a value with a real SKU, as the reader picks it.
    for (const engine::JsonNode& o : e["options"].Elements()) {
      std::vector<ProductLook::Option> values;
      // Values of any other option, such as a size, keep an empty colour, and ProductLook::Bind
      // then gives them no material.
      bool colour = o.GetString("name") == "Colour" || o.GetString("name") == "Core Colour";
      for (const engine::JsonNode& v : o["values"].Elements()) {
        std::string sku = v.GetString("sku");
        // A SKU of five characters or fewer counts as no real one, and its value is dropped.
        if (sku.size() <= 5) continue;
        values.push_back({{v.GetInt("id"), v.GetString("name"), sku},
                          colour ? v.GetString("name") : std::string()});
      }
      // Replaces instead of appending: when a size option is followed by a colour option, both
      // with usable values, only the colours remain. An option without usable values leaves the
      // earlier choice alone.
      if (!values.empty()) p.look.options = values;
    }
    // The first variant's colour is the default look. When the kept option is not about colour,
    // the first name of the colour field decides.
    if (!p.look.options.empty() && !p.look.options[0].colour.empty()) {
      p.look.colour = p.look.options[0].colour;
    } else if (!p.colours.empty()) {
      p.look.colour = p.colours[0];
    }
    // Without variants, the second listed colour becomes part of the same griptape's look.
    if (p.kind == "griptape" && p.colours.size() > 1 && p.look.options.empty()) {
      p.look.secondColour = p.colours[1];
    }

    // Colours must be ones the generator can show on this part.
    auto check = [&](const std::string& colour, Palette::Surface s) {
      if (!colour.empty() && !Palette::Lookup(colour, s) && errors) {
        errors->push_back(p.name + " (" + std::to_string(p.id) + "): no finish for colour \"" +
                          colour + "\"");
      }
    };
    check(p.look.colour, SurfaceOf(p.kind));
    check(p.look.secondColour, SurfaceOf(p.kind));
    for (const auto& o : p.look.options) check(o.colour, SurfaceOf(p.kind));
    // Only the first tyre colour is checked, as it is the one BuildModel uses.
    if (!p.urethane.empty()) check(p.urethane[0], Palette::Surface::Urethane);
    c.parts.push_back(std::move(p));
  }
  return c;
}

// strtof reads the leading number and stops at the unit, so "540 mm" gives 540. When no number is
// found, `end` stays at the start of the text.
float PartCatalogue::Number(const Part& part, const std::string& field, float fallback) {
  auto it = part.fields.find(field);
  if (it == part.fields.end()) return fallback;
  char* end = nullptr;
  float v = std::strtof(it->second.c_str(), &end);
  return end == it->second.c_str() ? fallback : v;
}

// A negative number counts as missing. "540 mm" gives 0.54, while `fallback` is returned undivided
// and so must already be in metres.
float PartCatalogue::Millimetres(const Part& part, const std::string& field, float fallback) {
  float mm = Number(part, field, -1);
  return mm < 0 ? fallback : mm / 1000.0f;
}

std::string PartCatalogue::Text(const Part& part, const std::string& field,
                                const std::string& fallback) {
  auto it = part.fields.find(field);
  return it == part.fields.end() || it->second.empty() ? fallback : it->second;
}

// Required measures use -1 as their fallback, which fails the range check below, so a missing
// field gives the same message as a bad one. Optional fields fall back to a usable standard value
// instead.
std::optional<ModelTemplate> PartCatalogue::BuildModel(const Part& p, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<ModelTemplate> {
    if (error) *error = p.name + " (" + std::to_string(p.id) + "): " + what;
    return std::nullopt;
  };
  // Both ends are allowed. A NaN fails both comparisons and is refused as well.
  auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
  std::optional<ModelTemplate> t;
  if (p.kind == "deck") {
    DeckModel::Params d;
    d.length = Millimetres(p, "Deck Length", -1);
    d.width = Millimetres(p, "Deck Width", -1);
    d.headAngle = Number(p, "Head Tube Angle", -1);
    if (!within(d.length, 0.45f, 0.62f)) return fail("Deck Length must be 450 to 620 mm");
    if (!within(d.width, 0.10f, 0.135f)) return fail("Deck Width must be 100 to 135 mm");
    if (!within(d.headAngle, 80, 86)) return fail("Head Tube Angle must be 80 to 86°");
    t = DeckModel::Build(d, p.look);
  } else if (p.kind == "fork") {
    ForkModel::Params f;
    f.type = Text(p, "Fork Type", "Threadless");
    f.maxWheel = Millimetres(p, "Max Wheel Size", 0.125f);
    if (f.type != "Threaded" && f.type != "IHC" && f.type != "Threadless") {
      return fail("Fork Type must be Threaded, IHC or Threadless");
    }
    t = ForkModel::Build(f, p.look);
  } else if (p.kind == "wheels") {
    WheelModel::Params w;
    w.diameter = Millimetres(p, "Wheel Size", -1);
    w.width = Millimetres(p, "Wheel Width", 0.024f);
    w.core = Text(p, "Core", "Solid");
    w.urethane = p.urethane.empty() ? "Black" : p.urethane[0];
    if (!within(w.diameter, 0.095f, 0.13f)) return fail("Wheel Size must be 95 to 130 mm");
    if (!within(w.width, 0.02f, 0.032f)) return fail("Wheel Width must be 20 to 32 mm");
    // rfind with position 0 is a prefix test: "Spoked 5" passes, and the text after the space goes
    // to the wheel builder as it stands.
    if (w.core != "Solid" && w.core != "Hollow" && w.core.rfind("Spoked ", 0) != 0) {
      return fail("Core must be Solid, Hollow or Spoked N");
    }
    t = WheelModel::Build(w, p.look);
  } else if (p.kind == "bar") {
    BarModel::Params b;
    b.height = Millimetres(p, "Bar Height", -1);
    b.width = Millimetres(p, "Bar Width", -1);
    b.shape = Text(p, "Bar Shape", "Straight T");
    b.oversized = Text(p, "Bar Tube", "Standard") == "Oversized";
    if (!within(b.height, 0.45f, 0.75f)) return fail("Bar Height must be 450 to 750 mm");
    if (!within(b.width, 0.48f, 0.68f)) return fail("Bar Width must be 480 to 680 mm");
    if (b.shape != "Straight T" && b.shape != "Bent T" && b.shape != "Y") {
      return fail("Bar Shape must be Straight T, Bent T or Y");
    }
    t = BarModel::Build(b, p.look);
  } else if (p.kind == "clamp") {
    ClampModel::Params c;
    c.type = Text(p, "Clamp Type", "Double");
    c.oversized = Text(p, "Bar Tube", "Standard") == "Oversized";
    if (c.type != "Double" && c.type != "Triple" && c.type != "SCS") {
      return fail("Clamp Type must be Double, Triple or SCS");
    }
    t = ClampModel::Build(c, p.look);
  } else if (p.kind == "headset") {
    HeadsetModel::Params h;
    h.type = Text(p, "Headset Type", "Sealed");
    t = HeadsetModel::Build(h, p.look);
  } else if (p.kind == "grips") {
    GripModel::Params g;
    g.length = Millimetres(p, "Grip Length", 0.15f);
    g.style = Text(p, "Grip Style", "Ribbed");
    if (!within(g.length, 0.12f, 0.18f)) return fail("Grip Length must be 120 to 180 mm");
    t = GripModel::Build(g, p.look);
  } else if (p.kind == "griptape") {
    ModelTemplate g;
    std::string why;
    // This builder fills a template passed to it and explains a failure in `why`; fail puts the
    // part's name and id in front.
    if (!GriptapeModel::Build(Text(p, "Pattern", "Solid"), p.look, g, &why)) return fail(why);
    t = std::move(g);
  } else {
    return fail("no model for this category");
  }
  // Set here for every kind, since the parameters and the look given to the builders do not carry
  // the id.
  t->productId = p.id;
  return t;
}

}  // namespace scooter::content
