/*
 * Keeps the category table and the steps that place a part's new nodes on the build. A row ties a
 * catalogue id to pointers to members of ServerAPI, LoadManager and ScooterBuilder, so shared code
 * can apply it to the objects it holds. A placement step takes the new nodes from its argument and
 * the neighbouring parts from the builder. ById and ByPart scan the rows and return pointers into
 * the table, which lives as long as the program.
 */
#include "catalogue/PartCategories.h"

#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/CategoryIDHelper.h"
#include "catalogue/ServerAPI.h"

namespace scooter {

namespace {

using Nodes = PartCategory::Nodes;
using B = ScooterBuilder;
using L = LoadManager;
using S = ServerAPI;

// The placement steps: a new part goes on the part it hangs on, and the parts that hang on
// it follow it.
void PlaceDeck(B& b, const Nodes& p) {
  // The new deck is p[0]; b.deck is not swapped until after this step, so using it here would hang
  // the parts on the outgoing deck. Order matters too: the fork goes before the front wheel, the
  // headset before the clamp and handlebar, and the handlebar before the grips, so that each part
  // is placed against a parent already in its new position.
  b.RepositionFork(b.fork.get(), p[0]);
  b.RepositionHeadSet(b.headset.get(), p[0]);
  b.RepositionClamp(b.clamp.get(), b.headset.get());
  b.RepositionFrontWheel(b.frontWheel.get(), b.fork.get());
  b.RepositionRearWheel(b.rearWheel.get(), p[0]);
  b.RepositionHandlebar(b.handlebar.get(), b.headset.get());
  b.RepositionLeftGrip(b.leftGrip.get(), b.handlebar.get());
  b.RepositionRightGrip(b.rightGrip.get(), b.handlebar.get());
}

void PlaceFork(B& b, const Nodes& p) {
  // The front wheel is placed against p[0], not b.fork, which still holds the old fork at this
  // point.
  b.RepositionFork(p[0], b.deck.get());
  b.RepositionFrontWheel(b.frontWheel.get(), p[0]);
}

void PlaceHeadset(B& b, const Nodes& p) {
  // The clamp and handlebar follow the new headset. The grips come last because they hang on the
  // handlebar, which has only just moved; it is not being replaced, so b.handlebar is the right
  // parent for them.
  b.RepositionHeadSet(p[0], b.deck.get());
  b.RepositionClamp(b.clamp.get(), p[0]);
  b.RepositionHandlebar(b.handlebar.get(), p[0]);
  b.RepositionLeftGrip(b.leftGrip.get(), b.handlebar.get());
  b.RepositionRightGrip(b.rightGrip.get(), b.handlebar.get());
}

// Nothing hangs on the clamp, so no other part has to follow.
void PlaceClamp(B& b, const Nodes& p) { b.RepositionClamp(p[0], b.headset.get()); }

void PlaceHandlebar(B& b, const Nodes& p) {
  // The headset stays as it is; the grips must go on the new bar, p[0], after it has been placed.
  b.RepositionHandlebar(p[0], b.headset.get());
  b.RepositionLeftGrip(b.leftGrip.get(), p[0]);
  b.RepositionRightGrip(b.rightGrip.get(), p[0]);
}

void PlaceGrips(B& b, const Nodes& p) {
  // The order of p follows the nodes in the grips row: leftGrip is p[0] and rightGrip is p[1].
  // Swapping them in one place only would put the grips on the wrong sides.
  b.RepositionLeftGrip(p[0], b.handlebar.get());
  b.RepositionRightGrip(p[1], b.handlebar.get());
}

using C = CategoryEnum;
using Id = CategoryIDHelper;

// clang-format off
constexpr PartCategory kRows[] = {
  // id, part, word, list, prefabs, default, index, change, reset, nodes, recolour, place, griptape,
  // weighed node
  {S::COMPLETE_SCOOTER_CAT_ID, C::SCOOTER, "scooter", nullptr, nullptr, nullptr, nullptr,
   nullptr, nullptr, {nullptr, nullptr}, nullptr, nullptr, false, nullptr},
  {Id::Board, C::DECK, "deck", &S::allDecks, &L::deckPrefabs, &L::defaultDeck, &B::deckIndex,
   &B::ChangeBoard, &B::ChangeBoard, {&B::deck, nullptr}, nullptr, PlaceDeck, true, &B::deck},
  {Id::Fork, C::FORK, "fork", &S::allForks, &L::forkPrefabs, &L::defaultFork, &B::forkIndex,
   &B::ChangeFork, &B::ChangeFork, {&B::fork, nullptr}, nullptr, PlaceFork, false, &B::fork},
  {Id::Wheels, C::WHEELS, "wheels", &S::allWheels, &L::wheelPrefabs, &L::defaultWheel,
   &B::wheelIndex, &B::ChangeWheels, &B::ChangeWheels, {&B::frontWheel, &B::rearWheel}, nullptr,
   nullptr, false, &B::rearWheel},
  {Id::Bar, C::BAR, "bar", &S::allHandlebars, &L::handlebarPrefabs, &L::defaultHandlebar,
   &B::handlebarIndex, &B::ChangeHandlebar, &B::ChangeHandlebar, {&B::handlebar, nullptr},
   nullptr, PlaceHandlebar, false, &B::handlebar},
  // Compression has no model: choosing one changes nothing, its reset and colour are the clamp's.
  {Id::Compression, std::nullopt, "", &S::allCompression, &L::compressionPrefabs, nullptr,
   &B::compressionIndex, nullptr, &B::ChangeClamp, {&B::clamp, nullptr}, nullptr, nullptr, false, nullptr},
  {Id::Clamp, C::CLAMP, "clamp", &S::allClamps, &L::clampPrefabs, &L::defaultClamp, &B::clampIndex,
   &B::ChangeClamp, &B::ChangeClamp, {&B::clamp, nullptr}, nullptr, PlaceClamp, false, &B::clamp},
  {Id::Headset, C::HEADSET, "headset", &S::allHeadsets, &L::headsetPrefabs, &L::defaultHeadset,
   &B::headsetIndex, &B::ChangeHeadset, &B::ChangeHeadset, {&B::headset, nullptr}, nullptr,
   PlaceHeadset, false, &B::headset},
  {Id::Grips, C::GRIPS, "grips", &S::allGrips, &L::gripPrefabs, &L::defaultGrips, &B::gripsIndex,
   &B::ChangeGrips, &B::ChangeGrips, {&B::leftGrip, &B::rightGrip}, nullptr, PlaceGrips, false, &B::leftGrip},
  // The griptape is a texture on the deck, not a node of its own.
  {Id::Griptape, C::GRIPTAPE, "griptape", &S::allGriptapes, &L::griptapesPrefabs, nullptr,
   &B::griptapeIndex, &B::ChangeGriptape, &B::ChangeGriptape, {nullptr, nullptr},
   &B::ChangeGriptapeColor, nullptr, false, nullptr},
};
// clang-format on

}  // namespace

// The span views the static table without copying, so row addresses stay valid and can be
// compared.
std::span<const PartCategory> PartCategories::All() { return kRows; }

// Compression can be found here by its id, 44, though ByPart has no way to reach it.
const PartCategory* PartCategories::ById(int catID) {
  for (const PartCategory& row : kRows)
    if (row.id == catID) return &row;
  return nullptr;
}

// An optional without a value never equals a part type, so the compression row is passed over
// without a separate test.
const PartCategory* PartCategories::ByPart(CategoryEnum part) {
  for (const PartCategory& row : kRows)
    if (row.part == part) return &row;
  return nullptr;
}

}  // namespace scooter
