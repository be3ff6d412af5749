#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace engine {

// Deep copy of a node tree with its components. Component fields are copied through their
// field lists; references to nodes or components inside the copied tree are remapped to the
// copies, references outside stay as they are.
//
// With a parent the copy is placed under it (and starts running when the parent is in a
// scene); it keeps the template's local pose.
Node* Instantiate(const Node& original, Node* parent);
// A detached copy, owned by the caller.
std::unique_ptr<Node> CloneTree(const Node& original);

}  // namespace engine
