/*
 * Forwards an immediate layout request for one subtree to the UISystem.
 */
#include "engine/ui/LayoutRebuilder.hpp"

#include "engine/ui/UISystem.hpp"

namespace mf {

void LayoutRebuilder::ForceRebuild(RectTransform& root) { UISystem::Get().LayoutSubtree(root); }

}  // namespace mf
