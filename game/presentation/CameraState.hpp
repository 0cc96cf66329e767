#pragma once

namespace mf {

// Whether the camera rig is driven towards a level's play location.
enum class CameraState { None = 0, MoveToAP = 1 };

}  // namespace mf
