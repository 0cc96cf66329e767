#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/LevelTemplate.hpp"
#include "game/flow/PaletteByGroup.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class LevelsContainer;
class Material;
class PaletteSetter;
struct LevelFile;

// The level catalogue as content, catalogue.json. Loading checks everything, the
// level files it names included, and reports the first fault as
// "file: /json/pointer: what was expected". Fields (unknown ones are faults):
//   "Tutorials", "Levels"   level file names under levels/, in play order (required;
//                           either may be empty; a file may be named only once)
//   "SkipLevelsForLoop"     offset of the endless rotation after the first pass (19, >= 0)
//   "TrophyRoadStartValue"  the number the first regular level shows (1)
//   "VisualizedLoopsAmount" kept for the road map (5)
//   "PaletteMaterials"      names of the world's shared materials a palette recolours
//   "DefaultPalette"        the palette when there are no groups
//   "PaletteGroups"         [{"StartFrom": level index, "Palette": palette}], StartFrom rising
// A palette is a list of materials, one per PaletteMaterials entry at least; a material is
// an object of shader property -> colour [r, g, b(, a)] or number: {"_Color": [1, 0.9, 0.8]}.
struct LevelCatalogue {
  static constexpr std::string_view ResourcePath = "catalogue";
  using MaterialResolver = std::function<std::shared_ptr<Material>(const std::string& name)>;

  std::vector<std::shared_ptr<const LevelFile>> Tutorials;
  std::vector<std::shared_ptr<const LevelFile>> Levels;
  // The file names the lists give (under levels/, without ".json"), in the same order.
  std::vector<std::string> TutorialNames;
  std::vector<std::string> LevelNames;
  int32_t SkipLevelsForLoop = 19;
  int32_t TrophyRoadStartValue = 1;
  int32_t VisualizedLoopsAmount = 5;
  // The world materials a palette recolours, by name, in palette order.
  std::vector<std::string> PaletteMaterials;
  std::shared_ptr<const PaletteHolder> DefaultPalette;
  std::vector<PaletteByGroup> PaletteGroups;

  // Throws ContentError.
  static LevelCatalogue Load(ContentDatabase& db, std::string_view resourcePath = ResourcePath);
  static LevelCatalogue Read(const JsonReader& r, ContentDatabase& db);
  // Start-up path: the catalogue, or nothing with the one-line error in `error`.
  static std::optional<LevelCatalogue> LoadOrError(ContentDatabase& db, std::string& error);
  // Joins `mintfall --check-content` (call before the check runs).
  static void RegisterContentCheck();

  // Where the level file at `path` stands in the lists: whether it is a tutorial and its
  // place in that list; nothing for a file the catalogue does not name.
  struct Place {
    bool Tutorial = false;
    size_t Index = 0;
  };
  std::optional<Place> PlaceOf(const std::filesystem::path& path) const;

  // A catalogue entry that builds the level file's objects.
  static std::shared_ptr<const LevelTemplate> TemplateOf(std::shared_ptr<const LevelFile> file);
  // Fills the container and, when given, the palette setter: its world materials are the
  // shared materials of those names (by default the field's shared materials).
  void ApplyTo(LevelsContainer& container, PaletteSetter* setter, const MaterialResolver& resolve = {}) const;
};

}  // namespace mf
