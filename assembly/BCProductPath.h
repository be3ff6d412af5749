#pragma once

#include <string>

#include "catalogue/Product.h"

namespace scooter {

// A catalogue product's id and the model bundle that holds its 3D model.
struct BCProductPath {
  int product_bc_id = 0;
  std::string model;

  BCProductPath() = default;
  explicit BCProductPath(const Product& product)
      : product_bc_id(product.id), model(product.assetBundle) {}

  template <class V>
  void Fields(V& v) {
    v("product_bc_id", product_bc_id);
    v("model", model);
  }
};

}  // namespace scooter
