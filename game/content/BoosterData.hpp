#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace mf {

class ContentDatabase;
class JsonReader;
class SpriteData;

// One booster's description.
class BoosterData {
public:
  // the saved level index from which the booster is available
  int32_t UnlockLevelIndex() const { return _unlockLevelIndex; }
  const std::string& Title() const { return _title; }
  const std::string& HintText() const { return _hintText; }
  const SpriteData* Icon() const { return _icon; }
  const glm::vec2& IconSize() const { return _iconSize; }
  // coins paid for one use when none are left
  int32_t PurchasePrice() const { return _purchasePrice; }
  // uses owned before any use has been saved
  int32_t InitAmount() const { return _initAmount; }

  static BoosterData FromJson(const JsonReader& r, ContentDatabase& db);

private:
  int32_t _unlockLevelIndex = 0;
  std::string _title;
  std::string _hintText;
  const SpriteData* _icon = nullptr;
  glm::vec2 _iconSize = glm::vec2(0.f);
  int32_t _purchasePrice = 0;
  int32_t _initAmount = 0;
};

}  // namespace mf
