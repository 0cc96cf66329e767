/*
 * Loads the game's settings from a root JSON document and keeps one shared copy. Instance goes
 * through LoadOrError, which calls Load while nothing is stored yet; Load reads each part with
 * ReadPart, from the root document itself or from a file it names. After a success, later calls
 * return the stored facade without reading again.
 */
#include "game/content/SettingsFacade.hpp"

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

namespace {

// A function-local static is built on the first call, so the slot is ready even if asked for
// during static initialisation.
std::unique_ptr<SettingsFacade>& Slot() {
  static std::unique_ptr<SettingsFacade> slot;
  return slot;
}
// Counts attempts, so failed loads are included.
int loadCount = 0;

// A facade field: the record in place, or the resource path of the file holding it.
template <class T>
T ReadPart(const JsonReader& r, std::string_view key, ContentDatabase& db) {
  JsonReader value = r.Child(key);
  if (!value.IsString()) return T::FromJson(value, db);
  std::string path = value.As<std::string>();
  if (!Resources::IsSafePath(path)) value.Fail("a resource path inside the content root");
  if (!db.HasDocument(path)) value.Fail("a resource path of an existing file (no " + Resources::FileName(path) + ")");
  // The new reader carries the part's own file name, so errors can point there and not at the root
  // document.
  return T::FromJson(JsonReader(db.Document(path), Resources::FileName(path)), db);
}

}  // namespace

std::unique_ptr<SettingsFacade> SettingsFacade::Load(ContentDatabase& db, std::string_view path) {
  return db.Transaction([&] {
    JsonReader r(db.Document(path), Resources::FileName(path));
    auto facade = std::make_unique<SettingsFacade>();
    facade->_cheatsSettings = ReadPart<mf::CheatsSettings>(r, "CheatsSettings", db);
    facade->_juiceSettings = ReadPart<mf::JuiceSettings>(r, "JuiceSettings", db);
    facade->_cameraSettings = ReadPart<mf::CameraSettings>(r, "CameraSettings", db);
    facade->_startupSettings = ReadPart<mf::StartupSettings>(r, "StartupSettings", db);
    facade->_templatesCollection = ReadPart<mf::TemplatesCollection>(r, "TemplatesCollection", db);
    facade->_uniqueCoinsCollection = ReadPart<mf::UniqueCoinsCollection>(r, "UniqueCoinsCollection", db);
    facade->_boostersCollection = ReadPart<mf::BoostersCollection>(r, "BoostersCollection", db);
    facade->_gameplaySettings = ReadPart<mf::GameplaySettings>(r, "GameplaySettings", db);
    r.RejectUnknownFields();
    return facade;
  });
}

const SettingsFacade* SettingsFacade::LoadOrError(std::string& error) {
  auto& slot = Slot();
  if (!slot) {
    ++loadCount;
    try {
      // If Load throws, the assignment does not happen: the slot stays empty and the next call
      // tries again.
      slot = Load(ContentDatabase::Instance());
    } catch (const ContentError& e) {
      error = e.what();
      return nullptr;
    }
  }
  return slot.get();
}

const SettingsFacade* SettingsFacade::Instance() {
  std::string ignored;  // the start-up path has reported it already
  return LoadOrError(ignored);
}

int SettingsFacade::LoadCount() { return loadCount; }

}  // namespace mf
