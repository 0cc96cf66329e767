#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonReader.hpp"
#include "game/content/DeclaredNames.hpp"
#include "game/content/EnumReaders.hpp"

namespace mf {

class AnimationCurve;
class CoinData;
class EffectData;
class MaterialData;
class SoundProfile;
class SpriteData;

// Every content record loaded so far, by id, loaded on first use and kept for the life of
// the database (records point at each other, so nothing is ever unloaded). Ids map to files:
//   coin kind "Coin 8"     -> coins/Coin 8.json
//   sound profile "Tap"    -> sounds/Tap.json
//   effect "Evolution"     -> effects/Evolution.json
//   curve "Bounce"         -> curves/Bounce.json
//   sprite "Hammer"        -> an entry of sprites/Sprites.json
//   material "Coin Mint"   -> an entry of materials/Materials.json
//   declared names         -> Settings/Declared Names.json
// A failed load throws ContentError and leaves the database as it was before the call, so
// the next call tries again.
//
// Tests build fixtures on top of the shipped content: ContentDatabase db(Resources::Root());
// db.AddDocument("coins/Test 3", json); then db.Coin("Test 3") resolves its references
// against the real sprites, sounds and declared names.
class ContentDatabase {
public:
  explicit ContentDatabase(std::filesystem::path root);
  ~ContentDatabase();
  ContentDatabase(const ContentDatabase&) = delete;
  ContentDatabase& operator=(const ContentDatabase&) = delete;

  // The database of the running game, over Resources::Root() at its first use.
  static ContentDatabase& Instance();

  const std::filesystem::path& Root() const { return _root; }

  // [SECTION] Documents
  // An in-memory file served instead of <root>/<resourcePath>.json.
  void AddDocument(std::string resourcePath, nlohmann::json json);
  bool HasDocument(std::string_view resourcePath) const;
  // The parsed file (in-memory first, then disk). Throws ContentError.
  const nlohmann::json& Document(std::string_view resourcePath);
  // Resource paths under a folder, disk and in-memory together, sorted.
  std::vector<std::string> List(std::string_view folder) const;
  // Ids of the records of one kind: List("coins") without the folder prefix.
  std::vector<std::string> Ids(std::string_view folder) const;

  // [SECTION] Records by id (throw ContentError)
  const CoinData& Coin(std::string_view id);
  const SoundProfile& Sound(std::string_view id);
  const EffectData& Effect(std::string_view id);
  const AnimationCurve& Curve(std::string_view id);
  const SpriteData& Sprite(std::string_view id);
  // Every sprite id of sprites/Sprites.json (reads and checks the whole table).
  std::vector<std::string> SpriteIds();
  const MaterialData& Material(std::string_view id);
  std::vector<std::string> MaterialIds();
  const DeclaredNames& Declared();

  // [SECTION] References inside a record being read
  // The value forms take the JSON value holding an id (an element of a list, say); the
  // field forms read the field `key` of an object. Optional forms return null when the
  // field is absent or null. A dangling id fails at the referring file and pointer.
  const CoinData& CoinValue(const JsonReader& value);
  const SoundProfile& SoundValue(const JsonReader& value);
  const EffectData& EffectValue(const JsonReader& value);
  const SpriteData& SpriteValue(const JsonReader& value);
  const CoinData& CoinRef(const JsonReader& r, std::string_view key);
  const CoinData* OptionalCoinRef(const JsonReader& r, std::string_view key);
  const SoundProfile& SoundRef(const JsonReader& r, std::string_view key);
  const SoundProfile* OptionalSoundRef(const JsonReader& r, std::string_view key);
  const EffectData& EffectRef(const JsonReader& r, std::string_view key);
  const EffectData* OptionalEffectRef(const JsonReader& r, std::string_view key);
  const SpriteData& SpriteRef(const JsonReader& r, std::string_view key);
  const SpriteData* OptionalSpriteRef(const JsonReader& r, std::string_view key);
  // A curve written in place ({"keys": [...]}) or the id of a curves/ file.
  AnimationCurve CurveValue(const JsonReader& r);
  AnimationCurve CurveField(const JsonReader& r, std::string_view key);  // empty curve when absent
  // A template name that must be declared, a material id of the materials table;
  // the Optional forms return "" when absent.
  std::string TemplateRef(const JsonReader& r, std::string_view key);
  std::string OptionalTemplateRef(const JsonReader& r, std::string_view key);
  std::string OptionalMaterialRef(const JsonReader& r, std::string_view key);

  // Runs `load` so that a ContentError thrown anywhere inside it drops every record created
  // during it (the outermost transaction decides). Record getters run inside one already.
  template <class F>
  auto Transaction(F&& load) -> decltype(load()) {
    ++_depth;
    try {
      if constexpr (std::is_void_v<decltype(load())>) {
        load();
        EndTransaction(true);
      } else {
        decltype(auto) result = load();
        EndTransaction(true);
        return result;
      }
    } catch (...) {
      EndTransaction(false);
      throw;
    }
  }

private:
  template <class T>
  struct Store {
    std::map<std::string, std::unique_ptr<T>, std::less<>> Items;
  };
  template <class T>
  const T& Get(Store<T>& store, std::string_view folder, std::string_view id,
               const std::function<void(T&, const JsonReader&)>& read);
  // The id held by `value`, checked to name an existing file under `folder`.
  std::string CheckedId(const JsonReader& value, std::string_view folder, const char* kind);
  template <class T, class Getter>
  const T* Field(const JsonReader& r, std::string_view key, bool required, Getter value);
  void EndTransaction(bool ok);
  void LoadSprites();
  void LoadMaterials();

  std::filesystem::path _root;
  std::map<std::string, nlohmann::json, std::less<>> _added;  // AddDocument, served first
  std::map<std::string, nlohmann::json, std::less<>> _files;  // parsed disk files
  Store<CoinData> _coins;
  Store<SoundProfile> _sounds;
  Store<EffectData> _effects;
  Store<AnimationCurve> _curves;
  std::map<std::string, std::unique_ptr<SpriteData>, std::less<>> _sprites;
  bool _spritesLoaded = false;
  std::map<std::string, std::unique_ptr<MaterialData>, std::less<>> _materials;
  bool _materialsLoaded = false;
  std::optional<DeclaredNames> _declared;
  std::vector<std::string> _loading;  // ids being read right now (cycle detection)
  int _depth = 0;
  std::vector<std::function<void()>> _undo;  // drops what the current transaction created
};

}  // namespace mf
