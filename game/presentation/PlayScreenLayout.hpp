#pragma once

namespace mf {

// Bands of the play screen that the interface keeps for itself, in canvas units of the
// 1080 x 1920 reference (scaled like every canvas, by the smaller of both ratios). The
// field is framed between them.
struct PlayScreenLayout {
  // The goals and moves panels: 40 from the top edge, 240 tall. Under them a row for the
  // level title (at the left) and the coin counter (at the right).
  static constexpr float TopPanelsHeight = 240.f;
  static constexpr float InfoRowTop = 296.f;  // from the top edge
  static constexpr float InfoRowHeight = 96.f;
  static constexpr float TopPanelsBottom = InfoRowTop + InfoRowHeight;
  // Space between a band's elements and the screen's sides.
  static constexpr float EdgeMargin = 32.f;
  // The booster panel: a row of three buttons 40 above the bottom edge, 240 tall, with
  // the restart button at its left end and the settings gear at its right end.
  static constexpr float BoosterPanelBottom = 40.f;
  static constexpr float BoosterPanelHeight = 240.f;
  static constexpr float BoosterPanelTop = BoosterPanelBottom + BoosterPanelHeight;
  static constexpr float BoosterPanelCenterY = BoosterPanelBottom + BoosterPanelHeight * 0.5f;
  static constexpr float BoosterButtonSize = 200.f;
  static constexpr float BoosterButtonSpacing = 28.f;
  // Centres of the round buttons at both ends of the band, from their side of the screen.
  static constexpr float BandEndButtonInset = 110.f;
  // Air between the field and those bands.
  static constexpr float FieldGap = 24.f;
  // Air between the field and the screen's sides, as a share of the screen's width.
  static constexpr float SideMarginShare = 0.03f;
};

}  // namespace mf
