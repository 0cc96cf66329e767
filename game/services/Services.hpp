#pragma once
#include "game/services/CameraService.hpp"
#include "game/services/CheatsService.hpp"
#include "game/services/GoalTrailService.hpp"
#include "game/services/HapticsService.hpp"
#include "game/services/LoadingScreenService.hpp"
#include "game/services/RoadService.hpp"
#include "game/services/ServiceSlot.hpp"
#include "game/services/TutorialService.hpp"
#include "game/services/WorldBendingService.hpp"

namespace mf {

// Every seam to a part the scene connects when it is built. Each reads as its null version
// until connected, and again once the connected object is destroyed.
struct Services {
  static inline ServiceSlot<HapticsService, NullHaptics> Haptics;
  static inline ServiceSlot<CameraService, NullCamera> Camera;
  static inline ServiceSlot<RoadService, NullRoad> Road;
  static inline ServiceSlot<WorldBendingService, NullWorldBending> WorldBending;
  static inline ServiceSlot<LoadingScreenService, NullLoadingScreen> LoadingScreen;
  static inline ServiceSlot<TutorialService, NullTutorial> Tutorial;
  static inline ServiceSlot<CheatsService, NullCheats> Cheats;
  static inline ServiceSlot<GoalTrailService, NullGoalTrails> GoalTrails;
};

}  // namespace mf
