/*
 * Copies the stored palette's material properties onto the shared world materials, pair by pair,
 * skipping null entries and doing nothing without a palette.
 */
#include "game/flow/PaletteSetter.hpp"

#include <algorithm>

#include "engine/render/Material.hpp"
#include "game/flow/PaletteHolder.hpp"

namespace mf {

void PaletteSetter::SetColors() {
  if (!_palette) return;
  const size_t count = std::min(_setMats.size(), _palette->Materials.size());
  for (size_t i = 0; i < count; ++i)
    if (_setMats[i]) _setMats[i]->CopyPropertiesFrom(_palette->Materials[i]);
}

}  // namespace mf
