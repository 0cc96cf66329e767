/*
 * Chooses the level template for a saved index and recolours the world for it. GetLevelTemplate
 * applies the palette first and then returns what LevelFor picks, while LevelFor and PaletteFor
 * only look things up. Both palette paths share GroupsHolding, so the query and the recolouring
 * agree on which groups hold an index.
 */
#include "game/flow/LevelsContainer.hpp"

#include <algorithm>

#include "game/flow/PaletteSetter.hpp"

namespace mf {

void LevelsContainer::SetPaletteSetter(PaletteSetter* setter) { _paletteSetter = setter; }
PaletteSetter* LevelsContainer::GetPaletteSetter() const { return _paletteSetter.Get(); }

// [SECTION] Choosing the level

int64_t LevelsContainer::RegularIndexFor(int64_t lvl, int64_t tutorials, int64_t regular, int64_t skip) {
  lvl = std::max<int64_t>(lvl, 0);
  if (lvl < tutorials || regular <= 0) return -1;
  // 64-bit throughout: a saved index near the 32-bit limit plus the skip must not wrap.
  int64_t j = lvl - tutorials;
  // With 30 regular levels and a skip of 19, j = 30 gives 49 % 30 = 19, j = 40 gives 29 and j = 41
  // wraps to 0. The second remainder keeps a negative skip from producing a negative index.
  if (j >= regular) j = ((j + skip) % regular + regular) % regular;
  return j;
}

const LevelTemplate* LevelsContainer::LevelFor(int32_t lvl) const {
  const int64_t index = std::max<int64_t>(lvl, 0);
  const auto tutorials = static_cast<int64_t>(_listTutors.size());
  if (index < tutorials) return _listTutors[static_cast<size_t>(index)].get();
  const int64_t j = RegularIndexFor(index, tutorials, static_cast<int64_t>(_listLevels.size()), _skipLevelsForLoop);
  return j < 0 ? nullptr : _listLevels[static_cast<size_t>(j)].get();
}

const LevelTemplate* LevelsContainer::GetLevelTemplate(int32_t lvl) {
  SetLevelPalettes(lvl);
  return LevelFor(lvl);
}

// [SECTION] Palettes

std::vector<const PaletteByGroup*> LevelsContainer::GroupsHolding(int32_t colorLevel) const {
  std::vector<const PaletteByGroup*> groups;
  const auto regular = static_cast<int64_t>(_listLevels.size());
  for (size_t g = 0; g < _paletteGroups.size(); ++g) {
    const int64_t from = _paletteGroups[g].StartFrom;
    const int64_t to = g + 1 < _paletteGroups.size() ? _paletteGroups[g + 1].StartFrom : regular;
    // With groups starting at 0 and 10, index 12 falls in the second alone.
    if (colorLevel >= from && colorLevel < to) groups.push_back(&_paletteGroups[g]);
  }
  return groups;
}

const PaletteHolder* LevelsContainer::PaletteFor(int32_t colorLevel) const {
  if (_paletteGroups.empty()) return _defaultPalette.get();
  auto groups = GroupsHolding(colorLevel);
  return groups.empty() ? nullptr : groups.back()->Palette.get();
}

void LevelsContainer::SetLevelPalettes(int32_t colorLevel) {
  if (_paletteGroups.empty()) {
    Apply(_defaultPalette);
    return;
  }
  for (const PaletteByGroup* group : GroupsHolding(colorLevel)) Apply(group->Palette);
}

void LevelsContainer::Apply(const std::shared_ptr<const PaletteHolder>& palette) {
  PaletteSetter* setter = _paletteSetter.Get();
  if (!setter || !palette) return;
  // The palette must be stored before SetColors, which copies from the stored one.
  setter->SetPalette(palette);
  setter->SetColors();
}

}  // namespace mf
