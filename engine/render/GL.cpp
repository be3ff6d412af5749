/*
 * Holds the process-wide context state. SetContextAlive(true) counts a new generation and queries
 * the sample limit, so the context must already be current.
 */
#include "engine/render/GL.h"

namespace engine::gl {
namespace {
bool gAlive = false;
int gMaxSamples = 1;
int gGeneration = 0;
}  // namespace

bool ContextAlive() { return gAlive; }

void SetContextAlive(bool alive) {
  gAlive = alive;
  if (alive) {
    ++gGeneration;
    GLint s = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &s);
    gMaxSamples = s < 1 ? 1 : s;
  }
}

int MaxSamples() { return gMaxSamples; }

int Generation() { return gGeneration; }

}  // namespace engine::gl
