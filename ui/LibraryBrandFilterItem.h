#pragma once

#include <memory>

#include "catalogue/Brand.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class Text;
}

namespace scooter {

// One brand toggle of the library; id 0 stands for all brands.
class LibraryBrandFilterItem : public engine::Component {
  ENGINE_COMPONENT(LibraryBrandFilterItem)
 public:
  engine::Ptr<engine::Text> text;
  engine::EventListOf<int> onSelected;  // receives the brand id
  std::shared_ptr<Brand> brand;
  int id = 0;

  void Init(std::shared_ptr<Brand> b);
  // The toggle's change: only switching on selects.
  void OnSelect(bool b);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
