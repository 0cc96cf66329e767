/*
 * Loads content on demand and caches it as records by id. Document supplies the JSON, from an
 * added document, the cache or disk; Get builds a record from it, and the reference helpers called
 * during that read come back to Get for the records it names. One request can therefore load a
 * whole graph. If a read fails, the outermost transaction undoes everything the request cached.
 * Sprites, materials and declared names are each loaded whole from a single table on first use.
 */
#include "game/content/ContentDatabase.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/JsonReadError.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/EffectData.hpp"
#include "game/content/MaterialData.hpp"
#include "game/content/SoundProfile.hpp"
#include "game/content/SpriteData.hpp"

namespace mf {

namespace {
// Paths are relative to the content root and have no extension; Resources::FileName gives the form
// used in error messages.
constexpr const char* SpritesFile = "sprites/Sprites";
constexpr const char* DeclaredFile = "Settings/Declared Names";
constexpr const char* MaterialsFile = "materials/Materials";
}  // namespace

ContentDatabase::ContentDatabase(std::filesystem::path root) : _root(std::move(root)) {}
ContentDatabase::~ContentDatabase() = default;

ContentDatabase& ContentDatabase::Instance() {
  // Created on the first call, with the content root in force at that moment.
  static ContentDatabase instance(Resources::Root());
  return instance;
}

// [SECTION] Documents

void ContentDatabase::AddDocument(std::string resourcePath, nlohmann::json json) {
  // Forget any copy read from disk. This comes before the next line, which moves the path away.
  // Records already built from the old document stay as they are, so add documents before loading
  // what depends on them.
  _files.erase(resourcePath);
  _added[std::move(resourcePath)] = std::move(json);
}

bool ContentDatabase::HasDocument(std::string_view resourcePath) const {
  // Only existence is tested; a file with malformed JSON still counts and fails later in Document.
  return _added.count(resourcePath) || _files.count(resourcePath) || Resources::Exists(_root, resourcePath);
}

const nlohmann::json& ContentDatabase::Document(std::string_view resourcePath) {
  // Added documents win over files of the same path.
  if (auto it = _added.find(resourcePath); it != _added.end()) return it->second;
  if (auto it = _files.find(resourcePath); it != _files.end()) return it->second;
  auto json = Resources::Load(_root, resourcePath);
  // Cached only after the load has succeeded, so a missing or malformed file leaves no entry.
  auto& doc = _files.emplace(std::string(resourcePath), std::move(json)).first->second;
  // A failed load forgets the files it read, so that a retry sees them afresh.
  if (_depth > 0) _undo.push_back([this, key = std::string(resourcePath)] { _files.erase(key); });
  return doc;
}

std::vector<std::string> ContentDatabase::List(std::string_view folder) const {
  // The set sorts the paths and merges a file with an added document of the same path.
  std::set<std::string> paths;
  for (auto& p : Resources::List(_root, folder)) paths.insert(p);
  // The slash keeps a similarly named folder out: "coins/" matches "coins/Coin 8" but not
  // "coins2/Coin 8".
  std::string prefix = std::string(folder) + "/";
  for (auto& [path, json] : _added)
    if (path.rfind(prefix, 0) == 0) paths.insert(path);
  return {paths.begin(), paths.end()};
}

std::vector<std::string> ContentDatabase::Ids(std::string_view folder) const {
  auto paths = List(folder);
  // Removes the folder and its slash: for "coins" that is 6 characters, so "coins/Coin 8" becomes
  // "Coin 8". The folder must be passed without a trailing slash.
  for (auto& p : paths) p.erase(0, folder.size() + 1);
  return paths;
}

// [SECTION] Transactions

void ContentDatabase::EndTransaction(bool ok) {
  // Inner levels only count down and ignore `ok`. Rolling back is left to the outermost call, so
  // code inside a load must let exceptions pass.
  if (--_depth > 0) return;
  // Steps are undone newest first, so a record goes before the document it was read from.
  if (!ok)
    for (auto it = _undo.rbegin(); it != _undo.rend(); ++it) (*it)();
  _undo.clear();
  // After a failure the paths of the interrupted reads are still listed; left there, they would
  // make a later retry look like a cycle.
  _loading.clear();
}

// Returns the cached record or builds it. The order is essential: the new record is stored under
// its id before `read` fills it, so a coin chain that leads back to its start finds the stored
// record instead of recursing without end. In such a cycle the reference may lead to a half-filled
// record; readers may keep its address but must not rely on its fields.
template <class T>
const T& ContentDatabase::Get(Store<T>& store, std::string_view folder, std::string_view id,
                              const std::function<void(T&, const JsonReader&)>& read) {
  // A cached record needs no transaction.
  if (auto it = store.Items.find(id); it != store.Items.end()) return *it->second;
  return Transaction([&]() -> const T& {
    std::string path = std::string(folder) + "/" + std::string(id);
    // Loaded before the slot is created, so a missing file adds no record.
    const auto& doc = Document(path);
    auto& slot = store.Items[std::string(id)];
    slot = std::make_unique<T>();
    T& record = *slot;
    // The key is copied because `id` is only a view. The store is captured by reference, as it
    // belongs to the database.
    _undo.push_back([&store, key = std::string(id)] { store.Items.erase(key); });
    // Lists the record as being read, which is what EffectValue searches to detect an effect
    // inside itself.
    _loading.push_back(path);
    read(record, JsonReader(doc, Resources::FileName(path)));
    // Reached only on success; after an exception EndTransaction clears the list.
    _loading.erase(std::find(_loading.begin(), _loading.end(), path));
    return record;
  });
}

// [SECTION] Records by id

const CoinData& ContentDatabase::Coin(std::string_view id) {
  return Get<CoinData>(_coins, "coins", id, [&](CoinData& coin, const JsonReader& r) {
    // The id comes from the request, not from the JSON, and is set first so that it is there
    // throughout the read.
    coin._id = std::string(id);
    coin.Read(r, *this);
  });
}

// Sounds follow the same route as coins, with their own store and folder.
const SoundProfile& ContentDatabase::Sound(std::string_view id) {
  return Get<SoundProfile>(_sounds, "sounds", id, [&](SoundProfile& sound, const JsonReader& r) {
    sound._id = std::string(id);
    sound.Read(r, *this);
  });
}

// Effects may contain other effects, so this can be entered again while an outer effect is being
// read.
const EffectData& ContentDatabase::Effect(std::string_view id) {
  return Get<EffectData>(_effects, "effects", id, [&](EffectData& effect, const JsonReader& r) {
    effect._id = std::string(id);
    effect.Read(r, *this);
  });
}

const AnimationCurve& ContentDatabase::Curve(std::string_view id) {
  return Get<AnimationCurve>(_curves, "curves", id, [&](AnimationCurve& curve, const JsonReader& r) {
    // CurveValue would take a string as a curve id, and a file naming itself would then receive
    // its own, still empty record.
    if (r.IsString()) r.Fail("a curve {\"keys\": [[t, v, in, out], ...]} (a curve file cannot name another)");
    curve = CurveValue(r);
  });
}

const DeclaredNames& ContentDatabase::Declared() {
  if (!_declared) {
    // Read into a local first: if it throws, nothing is stored and the next call tries again.
    DeclaredNames names;
    names.Read(JsonReader(Document(DeclaredFile), Resources::FileName(DeclaredFile)));
    _declared = std::move(names);
  }
  return *_declared;
}

// Reads the whole sprite table once. Entries go into a local map that replaces the member only at
// the end, so a fault in one entry leaves no partial table and the next call starts over.
void ContentDatabase::LoadSprites() {
  if (_spritesLoaded) return;
  std::string file = Resources::FileName(SpritesFile);
  JsonReader table(Document(SpritesFile), file);
  std::map<std::string, std::unique_ptr<SpriteData>, std::less<>> sprites;
  for (auto& id : table.Keys()) {
    // Keys starting with "//" are skipped, which leaves room for notes in the table.
    if (id.rfind("//", 0) == 0) continue;
    JsonReader entry = table.Child(id);
    auto sprite = std::make_unique<SpriteData>();
    sprite->_id = id;
    sprite->_procedural = entry.String("Procedural");
    sprite->_file = entry.String("File");
    // Equal emptiness means both are set or both are missing; exactly one must be given.
    if (sprite->_procedural.empty() == sprite->_file.empty())
      entry.Fail("either \"Procedural\" (a sprite drawn in code) or \"File\" (a PNG under sprites/)");
    // Checked against the declared names, so a misspelt one fails at load.
    if (!sprite->_procedural.empty() && !Declared().HasProceduralSprite(sprite->_procedural))
      entry.Fail("Procedural", fmt::format("a procedural sprite declared in {} (\"{}\" is not)",
                                           Resources::FileName(DeclaredFile), sprite->_procedural));
    if (!sprite->_file.empty()) {
      std::string path = "sprites/" + sprite->_file;
      // The length test comes first: it demands a character before ".png" and keeps the
      // subtraction from going below zero.
      if (sprite->_file.size() < 5 || sprite->_file.substr(sprite->_file.size() - 4) != ".png")
        entry.Fail("File", "a PNG file name ending in .png");
      // The empty last argument is there because the path already carries its extension.
      if (!Resources::Exists(_root, path, ""))
        entry.Fail("File", fmt::format("an existing PNG file ({} not found)", path));
      // From here on the file includes its folder: "a.png" is stored as "sprites/a.png".
      sprite->_file = path;
    }
    entry.RejectUnknownFields();
    sprites.emplace(id, std::move(sprite));
  }
  // Moving the map leaves the records where they are, since it holds them by pointer.
  _sprites = std::move(sprites);
  _spritesLoaded = true;
}

// Finds a sprite asked for by code. An unknown id is reported against the sprite table, whereas
// SpriteValue reports it at the field that names it.
const SpriteData& ContentDatabase::Sprite(std::string_view id) {
  LoadSprites();
  auto it = _sprites.find(id);
  if (it == _sprites.end())
    throw ContentError(Resources::FileName(SpritesFile), "/" + JsonReader::EscapePointerToken(id),
                       fmt::format("a sprite named \"{}\"", id));
  return *it->second;
}

// Works like LoadSprites: skip the notes, build a local map, and publish it only when every entry
// has passed.
void ContentDatabase::LoadMaterials() {
  if (_materialsLoaded) return;
  JsonReader table(Document(MaterialsFile), Resources::FileName(MaterialsFile));
  std::map<std::string, std::unique_ptr<MaterialData>, std::less<>> materials;
  for (auto& id : table.Keys()) {
    if (id.rfind("//", 0) == 0) continue;
    JsonReader entry = table.Child(id);
    auto material = std::make_unique<MaterialData>();
    material->_id = id;
    material->_color = entry.Child("Color").AsColor();
    // An absent key keeps the record's default, which then goes through the same range check.
    material->_metallic = entry.Float("Metallic", material->_metallic);
    material->_smoothness = entry.Float("Smoothness", material->_smoothness);
    if (material->_metallic < 0 || material->_metallic > 1) entry.Fail("Metallic", "a value in 0..1");
    if (material->_smoothness < 0 || material->_smoothness > 1) entry.Fail("Smoothness", "a value in 0..1");
    entry.RejectUnknownFields();
    materials.emplace(id, std::move(material));
  }
  _materials = std::move(materials);
  _materialsLoaded = true;
}

// Like Sprite, reports an unknown id against the table itself.
const MaterialData& ContentDatabase::Material(std::string_view id) {
  LoadMaterials();
  auto it = _materials.find(id);
  if (it == _materials.end())
    throw ContentError(Resources::FileName(MaterialsFile), "/" + JsonReader::EscapePointerToken(id),
                       fmt::format("a material named \"{}\"", id));
  return *it->second;
}

// The ids come out in ascending order, as the map keeps them sorted.
std::vector<std::string> ContentDatabase::MaterialIds() {
  LoadMaterials();
  std::vector<std::string> ids;
  for (auto& [id, material] : _materials) ids.push_back(id);
  return ids;
}

std::vector<std::string> ContentDatabase::SpriteIds() {
  LoadSprites();
  std::vector<std::string> ids;
  for (auto& [id, sprite] : _sprites) ids.push_back(id);
  return ids;
}

// [SECTION] References

std::string ContentDatabase::CheckedId(const JsonReader& value, std::string_view folder, const char* kind) {
  // Checks a reference before it is followed, so the error points at the field holding the bad id
  // and not at the file it names. The path test must precede HasDocument, which would otherwise
  // look on disk outside the content root.
  if (!value.IsString()) value.Fail(fmt::format("{} id (a string)", kind));
  std::string id = value.Json().get<std::string>();
  if (!Resources::IsSafePath(id))
    value.Fail(fmt::format("{} id naming a file inside the content root (\"{}\" is not)", kind, id));
  std::string path = std::string(folder) + "/" + id;
  if (!HasDocument(path)) value.Fail(fmt::format("{} id (\"{}\" has no file {})", kind, id, Resources::FileName(path)));
  return id;
}

// Shared by the reference helpers below: finds the key, converts its value with the given member
// function and returns the record's address. Null comes back only for an absent optional key,
// which is why the required helpers can dereference the result directly.
template <class T, class Getter>
const T* ContentDatabase::Field(const JsonReader& r, std::string_view key, bool required, Getter value) {
  auto child = r.Find(key);
  if (!child) {
    if (required) r.Child(key);  // throws the missing-field error
    return nullptr;
  }
  return &(this->*value)(*child);
}

// Has no cycle test, so a coin may evolve into a kind that is still being read.
const CoinData& ContentDatabase::CoinValue(const JsonReader& value) {
  return Coin(CheckedId(value, "coins", "a coin kind"));
}

const SoundProfile& ContentDatabase::SoundValue(const JsonReader& value) {
  return Sound(CheckedId(value, "sounds", "a sound profile"));
}

const EffectData& ContentDatabase::EffectValue(const JsonReader& value) {
  std::string id = CheckedId(value, "effects", "an effect");
  // If effect A contains B and B contains A, "effects/A" is still listed while B is read, so the
  // second mention fails. Without this test, Get would hand B the half-filled A.
  if (std::find(_loading.begin(), _loading.end(), "effects/" + id) != _loading.end())
    value.Fail(fmt::format("an effect that does not contain itself (\"{}\" is being read)", id));
  return Effect(id);
}

// Sprites have no file of their own per id, so the id is looked up in the table and not through
// CheckedId.
const SpriteData& ContentDatabase::SpriteValue(const JsonReader& value) {
  if (!value.IsString()) value.Fail("a sprite id (a string)");
  std::string id = value.Json().get<std::string>();
  LoadSprites();
  if (!_sprites.count(id))
    value.Fail(fmt::format("a sprite id (\"{}\" is not in {})", id, Resources::FileName(SpritesFile)));
  return *_sprites.find(id)->second;
}

const CoinData& ContentDatabase::CoinRef(const JsonReader& r, std::string_view key) {
  return *Field<CoinData>(r, key, true, &ContentDatabase::CoinValue);
}
// Optional covers only an absent key; a key that is present must still name an existing coin. The
// other optional helpers work the same way.
const CoinData* ContentDatabase::OptionalCoinRef(const JsonReader& r, std::string_view key) {
  return Field<CoinData>(r, key, false, &ContentDatabase::CoinValue);
}
const SoundProfile& ContentDatabase::SoundRef(const JsonReader& r, std::string_view key) {
  return *Field<SoundProfile>(r, key, true, &ContentDatabase::SoundValue);
}
const SoundProfile* ContentDatabase::OptionalSoundRef(const JsonReader& r, std::string_view key) {
  return Field<SoundProfile>(r, key, false, &ContentDatabase::SoundValue);
}
const EffectData& ContentDatabase::EffectRef(const JsonReader& r, std::string_view key) {
  return *Field<EffectData>(r, key, true, &ContentDatabase::EffectValue);
}
const EffectData* ContentDatabase::OptionalEffectRef(const JsonReader& r, std::string_view key) {
  return Field<EffectData>(r, key, false, &ContentDatabase::EffectValue);
}
// Unlike the others, this can trigger the load of the whole sprite table.
const SpriteData& ContentDatabase::SpriteRef(const JsonReader& r, std::string_view key) {
  return *Field<SpriteData>(r, key, true, &ContentDatabase::SpriteValue);
}
const SpriteData* ContentDatabase::OptionalSpriteRef(const JsonReader& r, std::string_view key) {
  return Field<SpriteData>(r, key, false, &ContentDatabase::SpriteValue);
}

// Accepts either a string, taken as the id of a curve file, or a curve written inline. The result
// is a copy in both cases, so the caller does not depend on the cached record.
AnimationCurve ContentDatabase::CurveValue(const JsonReader& r) {
  if (r.IsString()) return Curve(CheckedId(r, "curves", "a curve"));
  try {
    // The reader's position is passed along so that an error inside the curve gives its place in
    // the whole document.
    return AnimationCurve::FromJson(r.Json(), r.Pointer());
  } catch (const JsonReadError& e) {
    // Rethrown as ContentError with the file added, the type CheckContent reports directly.
    throw ContentError(r.File(), e.Pointer(), e.Expected());
  }
}

AnimationCurve ContentDatabase::CurveField(const JsonReader& r, std::string_view key) {
  // An absent key quietly gives a default curve. Use CurveValue on a Child reader where the curve
  // is required.
  auto child = r.Find(key);
  return child ? CurveValue(*child) : AnimationCurve();
}

namespace {
// Checks a name against one of the declared sets; `has` is the member function that picks the set.
std::string DeclaredName(const JsonReader& value, bool (DeclaredNames::*has)(std::string_view) const,
                         const DeclaredNames& names, const char* kind) {
  if (!value.IsString()) value.Fail(fmt::format("{} name (a string)", kind));
  std::string name = value.Json().get<std::string>();
  if (!(names.*has)(name))
    value.Fail(fmt::format("{} declared in {} (\"{}\" is not)", kind, Resources::FileName(DeclaredFile), name));
  return name;
}
}  // namespace

// Returns the name, not a record, because templates are built in code and have no content file.
// Child makes the key required.
std::string ContentDatabase::TemplateRef(const JsonReader& r, std::string_view key) {
  return DeclaredName(r.Child(key), &DeclaredNames::HasTemplate, Declared(), "a template");
}

std::string ContentDatabase::OptionalTemplateRef(const JsonReader& r, std::string_view key) {
  auto child = r.Find(key);
  // An empty string stands for an absent key.
  return child ? DeclaredName(*child, &DeclaredNames::HasTemplate, Declared(), "a template") : std::string();
}

std::string ContentDatabase::OptionalMaterialRef(const JsonReader& r, std::string_view key) {
  auto child = r.Find(key);
  if (!child) return {};
  if (!child->IsString()) child->Fail("a material id (a string)");
  std::string id = child->Json().get<std::string>();
  // The table must be loaded before the lookup below, or every id would appear unknown.
  LoadMaterials();
  if (!_materials.count(id))
    child->Fail(fmt::format("a material id (\"{}\" is not in {})", id, Resources::FileName(MaterialsFile)));
  // Callers keep the id and fetch the record later through Material.
  return id;
}
}  // namespace mf
