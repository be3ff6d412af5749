/*
 * Turns the node by speed times frame time, whatever the frame rate.
 */
#include "app/Turntable.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace scooter {

void Turntable::Update() {
  node()->Rotate({0, 1, 0}, degreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
}

}  // namespace scooter
