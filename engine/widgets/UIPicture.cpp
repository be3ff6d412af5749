/*
 * Allocates a picture's pixels, four zero bytes each, so it starts fully transparent.
 */
#include "engine/widgets/UIPicture.h"

namespace engine {

// The cast makes the whole product size_t, so it is not computed in int.
UIPicture::UIPicture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

}  // namespace engine
