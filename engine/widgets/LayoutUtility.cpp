/*
 * Answers layout's questions about one node by polling its enabled LayoutSource components. The
 * three size getters pass a reader for the wanted axis to one shared search, which settles
 * priorities and ties. Nothing is cached, so an answer reflects the sources' values at the moment
 * of the call.
 */
#include "engine/widgets/LayoutUtility.h"
#include "engine/widgets/ComponentCast.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/LayoutSource.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {
template <class F>
float Property(const RectTransform& rect, F get, float fallback) {
  Node* n = rect.node();
  if (!n) return fallback;
  float best = fallback;
  // Starts far below ordinary priorities, so a source with a small negative priority can still
  // replace the fallback.
  int bestPriority = -1 << 30;
  for (int i = 0; i < n->componentCount(); ++i) {
    Component* c = n->GetComponentAt(i);
    auto* s = ComponentCast<LayoutSource>(c);
    if (!s || !c->enabled()) continue;  // layout visits shown nodes only
    float v = get(*s);
    if (v < 0) continue;
    int p = s->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority && v > best) {
      // Equal priorities take the larger value whatever the component order: 80 and 120 at
      // priority 0 give 120, while 50 at priority 1 beats both.
      best = v;
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const LayoutSource& s) { return s.minWidth(); }, 0)
                   : Property(
                         rect, [](const LayoutSource& s) { return s.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float pref = axis == 0 ? Property(
                               rect, [](const LayoutSource& s) { return s.preferredWidth(); }, 0)
                         : Property(
                               rect, [](const LayoutSource& s) { return s.preferredHeight(); }, 0);
  // A preferred size below the minimum is raised to it: minimum 100 and preferred 60 give 100.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const LayoutSource& s) { return s.flexibleWidth(); }, 0)
                   : Property(
                         rect, [](const LayoutSource& s) { return s.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  Node* n = rect.node();
  // With no node there is nothing to place, so the rectangle counts as ignored.
  if (!n) return true;
  for (int i = 0; i < n->componentCount(); ++i)
    if (auto* e = ComponentCast<LayoutElement>(n->GetComponentAt(i));
        e && e->enabled() && e->ignoreLayout)
      return true;
  return false;
}

}  // namespace engine
