#pragma once

// OpenGL ES 3.0 for the renderer's own files; nothing outside engine/render includes this.
#include <epoxy/gl.h>

namespace engine::gl {

// True while a GL context made by Window is current. Objects holding GL names delete them
// only then; after the context is gone its names are gone with it.
bool ContextAlive();
void SetContextAlive(bool alive);
// Counts the contexts made so far; GL names from an older one are stale.
int Generation();

// The number of MSAA samples the context allows at most (1 before a context exists).
int MaxSamples();

}  // namespace engine::gl
