#pragma once

#include <string>

namespace scooter {

// One part of a complete scooter as the retailer's list describes it.
struct CompletePart {
  bool existing = true;  // the part can be shown: it is modelled or has a model bundle
  std::string name;
  std::string color;  // never filled
  std::string sku;    // the part's SKU, or "null"
  bool modelled = false;
  std::string algorithm;  // the compatibility class as the sheet writes it
  std::string comment;
  std::string bcid = "null";  // the product id as text, or "null"
  std::string model_path;     // the product's model bundle, empty when there is none

  CompletePart() = default;
  // A catalogue product by id: its name and model bundle; ids of 100000 and more are not
  // shown.
  static CompletePart FromProductId(int productId);
  // The cells of a sheet row; `b` is the commerce id cell.
  static CompletePart FromSheetCells(const std::string& n, const std::string& c,
                                     const std::string& s, const std::string& m,
                                     const std::string& a, const std::string& k,
                                     const std::string& b);

  template <class V>
  void Fields(V& v) {
    v("existing", existing);
    v("name", name);
    v("color", color);
    v("sku", sku);
    v("modelled", modelled);
    v("algorithm", algorithm);
    v("comment", comment);
    v("bcid", bcid);
    v("model_path", model_path);
  }
};

}  // namespace scooter
