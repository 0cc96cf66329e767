#pragma once
#include "engine/core/Assert.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"

namespace mf {

// The presentation tuning record every field flow reads its timings from.
inline const JuiceSettings& FieldJuice() {
  const SettingsFacade* facade = SettingsFacade::Instance();
  MF_ASSERT(facade, "the settings facade did not load: run --check-content to see why");
  return facade->JuiceSettings();
}

}  // namespace mf
