#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/flow/LevelTemplate.hpp"
#include "game/flow/PaletteByGroup.hpp"

namespace mf {

class PaletteSetter;

// The ordered catalogue of levels: the tutorial levels, played once, then the regular
// levels, which repeat endlessly (after the first pass the rotation starts
// `_skipLevelsForLoop` levels into the list). It also recolours the world for the level
// about to be played with the palette of that level's group.
class LevelsContainer : public Component {
public:
  using TemplateList = std::vector<std::shared_ptr<const LevelTemplate>>;

  // [SECTION] Design-time values
  void SetTrophyRoadStartValue(int32_t value) { _trophyRoadStartValue = value; }
  void SetVisualizedLoopsAmount(int32_t value) { _visualizedLoopsAmount = value; }
  void SetSkipLevelsForLoop(int32_t value) { _skipLevelsForLoop = value; }
  void SetTutorials(TemplateList list) { _listTutors = std::move(list); }
  void SetLevels(TemplateList list) { _listLevels = std::move(list); }
  void SetDefaultPalette(std::shared_ptr<const PaletteHolder> palette) { _defaultPalette = std::move(palette); }
  void SetPaletteSetter(PaletteSetter* setter);
  // Ordered by StartFrom.
  void SetPaletteGroups(std::vector<PaletteByGroup> groups) { _paletteGroups = std::move(groups); }

  // [SECTION] Accessors
  int32_t TrophyRoadStartValue() const { return _trophyRoadStartValue; }
  int32_t VisualizedLoopsAmount() const { return _visualizedLoopsAmount; }
  int32_t SkipLevelsForLoop() const { return _skipLevelsForLoop; }
  const TemplateList& Tutorials() const { return _listTutors; }
  const TemplateList& Levels() const { return _listLevels; }
  const PaletteHolder* DefaultPalette() const { return _defaultPalette.get(); }
  PaletteSetter* GetPaletteSetter() const;
  const std::vector<PaletteByGroup>& PaletteGroups() const { return _paletteGroups; }

  // [SECTION] Choosing the level
  // The template to play for a saved level index, or null when the catalogue has none
  // for it (no regular levels). Applies the palette of the index first.
  const LevelTemplate* GetLevelTemplate(int32_t lvl);
  // The same choice without touching the palette (titles and checks).
  const LevelTemplate* LevelFor(int32_t lvl) const;
  // Index into the regular list played for level index `lvl`, or -1 when `lvl` is a
  // tutorial or there are no regular levels. A negative index (a damaged save) counts as 0.
  static int64_t RegularIndexFor(int64_t lvl, int64_t tutorials, int64_t regular, int64_t skip);

  // [SECTION] Palettes
  // Applies the default palette when there are no groups, else the palette of every group
  // whose range holds `colorLevel`; with none, the world keeps the palette it has.
  void SetLevelPalettes(int32_t colorLevel);
  // The palette SetLevelPalettes would apply last, or null for none.
  const PaletteHolder* PaletteFor(int32_t colorLevel) const;

private:
  // The groups whose range holds the level index, in list order.
  std::vector<const PaletteByGroup*> GroupsHolding(int32_t colorLevel) const;
  void Apply(const std::shared_ptr<const PaletteHolder>& palette);

  int32_t _trophyRoadStartValue = 1;
  int32_t _visualizedLoopsAmount = 5;  // read by no operation of this game
  int32_t _skipLevelsForLoop = 19;
  TemplateList _listTutors;
  TemplateList _listLevels;
  std::shared_ptr<const PaletteHolder> _defaultPalette;
  ObjectRef<PaletteSetter> _paletteSetter;
  std::vector<PaletteByGroup> _paletteGroups;
};

}  // namespace mf
