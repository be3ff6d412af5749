/*
 * Finds a variant's picture by SKU: the position of the match in options picks the texture at that
 * position in the parallel list.
 */
#include "assembly/GriptapeOptions.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void GriptapeOptions::Fields(engine::FieldVisitor& v) {
  Component::Fields(v);
  v("griptapeTextures", griptapeTextures);
  v("options", options);
}

std::shared_ptr<engine::Texture> GriptapeOptions::GetTexture(
    const ProductOptionValue& optionValue) const {
  // The first match wins. A match beyond the end of the texture list gives null without the log
  // line.
  for (size_t k = 0; k < options.size(); ++k)
    if (options[k] && options[k]->sku == optionValue.sku)
      return k < griptapeTextures.size() ? griptapeTextures[k] : nullptr;
  engine::Log::Info("No griptape texture for option " + optionValue.name + "\non " +
                    (node() ? node()->name() : std::string()));
  return nullptr;
}

}  // namespace scooter
