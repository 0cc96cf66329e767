/*
 * Reads the level catalogue and the level files it names into a checked LevelCatalogue, then hands
 * the result to a LevelsContainer. Read does the work, with one helper each for levels, palettes
 * and materials; Load and LoadOrError wrap it, differing in how a fault reaches the caller.
 * ApplyTo turns each level file into a template that builds its objects on demand, and passes on
 * the palettes and, given a setter, the world materials.
 */
#include "game/flow/LevelCatalogue.hpp"

#include <set>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Material.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/LevelFile.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PaletteSetter.hpp"

namespace mf {

namespace {

std::shared_ptr<const LevelFile> ReadLevel(const JsonReader& entry, ContentDatabase& db) {
  if (!entry.IsString()) entry.Fail("a level file name");
  const auto name = entry.As<std::string>();
  const std::string path = "levels/" + name;
  // The path is checked before the database is asked for it, so an unsafe name never reaches the
  // lookup. All three cases give the same message.
  if (name.empty() || !Resources::IsSafePath(path) || !db.HasDocument(path))
    entry.Fail("a level file name (\"" + name + "\" has no file " + path + ".json)");
  auto level =
      std::make_shared<LevelFile>(LevelFile::Read(JsonReader(db.Document(path), Resources::FileName(path)), db));
  // A level that gives no name of its own takes its file name, which later names the template and
  // the root object.
  if (level->Name.empty()) level->Name = name;
  return level;
}

// Fills the result and the names list in step, so index i means the same level in both. The seen
// set comes from the caller and spans both lists: a file listed under Tutorials is refused under
// Levels too.
std::vector<std::shared_ptr<const LevelFile>> ReadLevels(const JsonReader& list, ContentDatabase& db,
                                                         std::set<std::string>& seen, std::vector<std::string>& names) {
  std::vector<std::shared_ptr<const LevelFile>> levels;
  for (const JsonReader& entry : list.Elements()) {
    // An entry that is not a string skips the duplicate test here and is refused by ReadLevel.
    if (entry.IsString() && !seen.insert(entry.As<std::string>()).second)
      entry.Fail("a level file named only once in the catalogue");
    levels.push_back(ReadLevel(entry, db));
    names.push_back(entry.As<std::string>());
  }
  return levels;
}

// One material of a palette: shader property name -> colour ([r, g, b] or [r, g, b, a])
// or number.
Material ReadMaterial(const JsonReader& r) {
  r.ExpectObject();
  Material material(nullptr, r.Pointer());
  for (const std::string& key : r.Keys()) {
    // Keys that begin with two slashes are notes for people. A material made of nothing else still
    // fails the check after the loop.
    if (key.rfind("//", 0) == 0) continue;
    const JsonReader value = r.Child(key);
    if (value.Json().is_number())
      material.SetFloat(key, value.As<float>());
    else if (value.IsArray())
      material.SetColor(key, value.AsColor());
    else
      value.Fail("a colour [r, g, b, a] or a number");
  }
  if (material.Properties().empty()) r.Fail("at least one colour of the material");
  return material;
}

std::shared_ptr<const PaletteHolder> ReadPalette(const JsonReader& r, size_t materials) {
  auto palette = std::make_shared<PaletteHolder>();
  palette->Name = r.Pointer();
  for (const JsonReader& entry : r.Elements()) palette->Materials.push_back(ReadMaterial(entry));
  // With three PaletteMaterials entries, a palette of two materials fails while three or four
  // pass. Without that list the minimum is 0, and even an empty palette is accepted.
  if (palette->Materials.size() < materials)
    r.Fail("a palette of at least " + std::to_string(materials) + " materials, one per PaletteMaterials entry");
  return palette;
}

}  // namespace

LevelCatalogue LevelCatalogue::Read(const JsonReader& r, ContentDatabase& db) {
  r.ExpectObject();
  LevelCatalogue c;
  // Shared by the two calls below, which makes a file name unique across the whole catalogue.
  std::set<std::string> seen;
  c.Tutorials = ReadLevels(r.Child("Tutorials"), db, seen, c.TutorialNames);
  c.Levels = ReadLevels(r.Child("Levels"), db, seen, c.LevelNames);
  // An absent number keeps the default from the struct, passed in as the fallback.
  c.SkipLevelsForLoop = r.Int("SkipLevelsForLoop", c.SkipLevelsForLoop);
  if (c.SkipLevelsForLoop < 0) r.Fail("SkipLevelsForLoop", "a number of levels of at least 0");
  c.TrophyRoadStartValue = r.Int("TrophyRoadStartValue", c.TrophyRoadStartValue);
  c.VisualizedLoopsAmount = r.Int("VisualizedLoopsAmount", c.VisualizedLoopsAmount);

  if (auto names = r.Find("PaletteMaterials")) {
    for (const JsonReader& name : names->Elements()) {
      if (!name.IsString() || name.As<std::string>().empty()) name.Fail("a world material name");
      c.PaletteMaterials.push_back(name.As<std::string>());
    }
  }
  // The palettes below are measured against this count, so PaletteMaterials has to be read before
  // them.
  const size_t materials = c.PaletteMaterials.size();
  if (auto palette = r.Find("DefaultPalette")) c.DefaultPalette = ReadPalette(*palette, materials);
  if (auto groups = r.Find("PaletteGroups")) {
    // Starting at -1 lets the first group begin at level 0. Starts of 0, 10, 25 pass; 0, 10, 10
    // fails at the third group because equal starts are refused as well.
    int64_t previous = -1;
    for (const JsonReader& group : groups->Elements()) {
      PaletteByGroup entry;
      entry.StartFrom = group.Required<int32_t>("StartFrom");
      if (entry.StartFrom < 0 || entry.StartFrom <= previous)
        group.Fail("StartFrom", "a level index of at least 0, above the previous group's");
      previous = entry.StartFrom;
      entry.Palette = ReadPalette(group.Child("Palette"), materials);
      group.RejectUnknownFields();
      c.PaletteGroups.push_back(std::move(entry));
    }
  }
  r.RejectUnknownFields();
  return c;
}

// The catalogue document and the level files it names are read inside one database transaction.
LevelCatalogue LevelCatalogue::Load(ContentDatabase& db, std::string_view resourcePath) {
  return db.Transaction(
      [&] { return Read(JsonReader(db.Document(resourcePath), Resources::FileName(resourcePath)), db); });
}

// Reads the default resource path. Only a ContentError becomes a message; other exceptions pass
// through to the caller.
std::optional<LevelCatalogue> LevelCatalogue::LoadOrError(ContentDatabase& db, std::string& error) {
  try {
    return Load(db);
  } catch (const ContentError& e) {
    error = e.what();
    return std::nullopt;
  }
}

// The loaded catalogue is thrown away; the check is interested only in whether Load throws.
void LevelCatalogue::RegisterContentCheck() {
  ContentCheck::AddCheck("level catalogue", [](ContentDatabase& db) { Load(db); });
}

// Tutorials are searched first. The third entry of Levels gives Tutorial false and Index 2.
std::optional<LevelCatalogue::Place> LevelCatalogue::PlaceOf(const std::filesystem::path& path) const {
  // The same file however it is spelled: relative, through links, or with "..".
  auto names = [&](const std::vector<std::string>& list) -> std::optional<size_t> {
    for (size_t i = 0; i < list.size(); ++i) {
      std::error_code error;
      // The error code overload keeps a missing file from throwing: it compares as not equivalent
      // and the search goes on.
      if (std::filesystem::equivalent(path, Resources::FilePath(Resources::Root(), "levels/" + list[i]), error))
        return i;
    }
    return std::nullopt;
  };
  if (auto i = names(TutorialNames)) return Place{true, *i};
  if (auto i = names(LevelNames)) return Place{false, *i};
  return std::nullopt;
}

std::shared_ptr<const LevelTemplate> LevelCatalogue::TemplateOf(std::shared_ptr<const LevelFile> file) {
  auto entry = std::make_shared<LevelTemplate>();
  entry->Name = file->Name;
  entry->LevelType = file->LevelType;
  // The lambda holds its own shared pointer, so the level file lives as long as the template does.
  // Each call builds a fresh set of objects from that same file.
  entry->Build = [file](World& world, Transform* parent) {
    return LevelBuilder::Build(world, *file, parent).LevelComponent;
  };
  return entry;
}

void LevelCatalogue::ApplyTo(LevelsContainer& container, PaletteSetter* setter, const MaterialResolver& resolve) const {
  auto templates = [](const std::vector<std::shared_ptr<const LevelFile>>& files) {
    LevelsContainer::TemplateList list;
    for (auto& file : files) list.push_back(TemplateOf(file));
    return list;
  };
  container.SetTutorials(templates(Tutorials));
  container.SetLevels(templates(Levels));
  container.SetSkipLevelsForLoop(SkipLevelsForLoop);
  container.SetTrophyRoadStartValue(TrophyRoadStartValue);
  container.SetVisualizedLoopsAmount(VisualizedLoopsAmount);
  container.SetDefaultPalette(DefaultPalette);
  container.SetPaletteGroups(PaletteGroups);
  // Without a setter the container still has its levels and palettes, but no world materials are
  // resolved.
  if (!setter) return;
  std::vector<std::shared_ptr<Material>> world;
  // Keeps the order of PaletteMaterials, which is also the order of the materials within a
  // palette. Without a resolver, each name goes to CoinLook::Colored with white.
  for (const std::string& name : PaletteMaterials)
    world.push_back(resolve ? resolve(name) : CoinLook::Colored(name, glm::vec4(1.f)));
  setter->SetMaterials(std::move(world));
  // Comes after SetMaterials, so the container receives a setter that already has its materials.
  container.SetPaletteSetter(setter);
}

}  // namespace mf
