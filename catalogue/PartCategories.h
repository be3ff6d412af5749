#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "catalogue/CategoryEnum.h"
#include "engine/core/Ptr.h"

namespace engine {
class Node;
}

namespace scooter {

class LoadManager;
class ScooterBuilder;
class ServerAPI;
struct Product;
struct ProductOptionValue;

// One catalogue category and everything the controllers keep per category. Every switch on
// categories reads this table, so a new category is one new row. A null member is "none".
struct PartCategory {
  using Nodes = std::array<engine::Node*, 2>;

  int id;                            // the catalogue's category id (CategoryIDHelper)
  std::optional<CategoryEnum> part;  // the 3D part type (CatMap); compression has none
  const char* word;                  // the part type's word ("deck", "bar"...); "" without one
  std::vector<std::shared_ptr<Product>> ServerAPI::*list;        // allDecks...
  std::vector<engine::Ptr<engine::Node>> LoadManager::*prefabs;  // deckPrefabs...
  engine::Ptr<engine::Node> LoadManager::*defaultPart;           // defaultDeck...
  int ScooterBuilder::*index;           // the builder's catalogue index: deckIndex...
  void (ScooterBuilder::*change)(int);  // starts the part task: ChangeBoard...
  void (ScooterBuilder::*reset)(int);   // started with 0 to put the default part back
  // The builder's nodes of the part (two for grips, the wheels), recoloured by a variant.
  engine::Ptr<engine::Node> ScooterBuilder::*nodes[2];
  // A variant that is not a recolouring of the nodes (the griptape's texture on the deck).
  void (ScooterBuilder::*recolour)(const std::shared_ptr<ProductOptionValue>&);
  // The part task's placement step: puts the new node(s) on their attach points and moves
  // the parts that hang on them; the task then swaps the nodes. Wheels and griptape have
  // tasks of their own.
  void (*place)(ScooterBuilder& builder, const Nodes& parts);
  bool carriesGriptape;  // the deck: a new one takes over the chosen griptape
  // The node the part's weight caption points at (the rear wheel, the left grip); none for
  // parts without a caption.
  engine::Ptr<engine::Node> ScooterBuilder::*weighedNode;

  // The part task makes one node per builder node.
  int nodeCount() const { return nodes[1] ? 2 : nodes[0] ? 1 : 0; }
};

class PartCategories {
 public:
  // Every row: the complete scooters and the nine part categories.
  static std::span<const PartCategory> All();
  // The row of a catalogue id or of a part type; null when there is none.
  static const PartCategory* ById(int catID);
  static const PartCategory* ByPart(CategoryEnum part);
};

}  // namespace scooter
