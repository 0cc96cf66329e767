#pragma once

namespace mf {

// Bands of the play screen that the interface keeps for itself, in canvas units of the
// 1080 x 1920 reference (scaled like every canvas, by the smaller of both ratios). The
// field is framed between them.
struct PlayScreenLayout {
  // The goals and moves panels: 40 from the top edge, 240 tall.
  static constexpr float TopPanelsBottom = 280.f;
  // The booster panel: a row of buttons 40 above the bottom edge, 240 tall; the restart
  // button and the level title share this band.
  static constexpr float BoosterPanelBottom = 40.f;
  static constexpr float BoosterPanelHeight = 240.f;
  static constexpr float BoosterPanelTop = BoosterPanelBottom + BoosterPanelHeight;
  // Air between the field and those bands.
  static constexpr float FieldGap = 24.f;
  // Air between the field and the screen's sides, as a share of the screen's width.
  static constexpr float SideMarginShare = 0.03f;
};

}  // namespace mf
