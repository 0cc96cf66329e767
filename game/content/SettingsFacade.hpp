#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/content/BoostersCollection.hpp"
#include "game/content/CameraSettings.hpp"
#include "game/content/CheatsSettings.hpp"
#include "game/content/GameplaySettings.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/StartupSettings.hpp"
#include "game/content/TemplatesCollection.hpp"
#include "game/content/UniqueCoinsCollection.hpp"

namespace mf {

class ContentDatabase;

// The single access point to the settings records, loaded once from the resource path
// "Settings/Settings Facade" and shared read-only for the whole run. Each field of the
// facade file is either the record written in place or the resource path of a file that
// holds it ("JuiceSettings": "Settings/Juice Settings").
class SettingsFacade {
public:
  static constexpr std::string_view ResourcePath = "Settings/Settings Facade";

  // The loaded facade. On first use (and after a failed load) it loads the facade through
  // ContentDatabase::Instance(); null when that fails, and the next call tries again.
  static const SettingsFacade* Instance();
  // Start-up path: the facade, or null with the one-line content error in `error`
  // (the game prints it and exits with status 2).
  static const SettingsFacade* LoadOrError(std::string& error);
  // Reads a facade through any database (the content checker, tests). Throws ContentError.
  static std::unique_ptr<SettingsFacade> Load(ContentDatabase& db, std::string_view path = ResourcePath);
  // How many times Instance() or LoadOrError() has read the facade file (tests).
  static int LoadCount();

  const mf::CheatsSettings& CheatsSettings() const { return _cheatsSettings; }
  const mf::JuiceSettings& JuiceSettings() const { return _juiceSettings; }
  const mf::CameraSettings& CameraSettings() const { return _cameraSettings; }
  const mf::StartupSettings& StartupSettings() const { return _startupSettings; }
  const mf::TemplatesCollection& TemplatesCollection() const { return _templatesCollection; }
  const mf::UniqueCoinsCollection& UniqueCoinsCollection() const { return _uniqueCoinsCollection; }
  const mf::BoostersCollection& BoostersCollection() const { return _boostersCollection; }
  const mf::GameplaySettings& GameplaySettings() const { return _gameplaySettings; }

private:
  mf::CheatsSettings _cheatsSettings;
  mf::JuiceSettings _juiceSettings;
  mf::CameraSettings _cameraSettings;
  mf::StartupSettings _startupSettings;
  mf::TemplatesCollection _templatesCollection;
  mf::UniqueCoinsCollection _uniqueCoinsCollection;
  mf::BoostersCollection _boostersCollection;
  mf::GameplaySettings _gameplaySettings;
};

}  // namespace mf
