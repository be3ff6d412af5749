#pragma once

#include <string_view>

namespace engine {

// The text of a file of engine/render/shaders, compiled into the program; empty when unknown.
std::string_view EmbeddedShaderSource(std::string_view fileName);

}  // namespace engine
