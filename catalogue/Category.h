#pragma once

#include <string>

namespace scooter {

struct Category {
  int id = 0;
  int parent_id = 0;
  std::string name;
  int type = 0;
  int order = 0;  // display rank; the selection is kept sorted by it

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("parent_id", parent_id);
    v("name", name);
    v("type", type);
    v("order", order);
  }
};

}  // namespace scooter
