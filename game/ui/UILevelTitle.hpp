#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class GameObject;
class Image;
class LocalizeWithFormatting;

// The level's title: its number as the player counts it, or the bonus or boss wording on
// their own colours. Hidden on tutorial levels. The text is recomputed on every show.
class UILevelTitle : public TweenAnimatedUIElement {
public:
  // Written on tutorial levels, where the title stays hidden.
  static constexpr const char* TutorialText = "TUTORIAL";

  // [SECTION] Design-time values
  void SetBack(Image* back);
  // A localized term with one placeholder for the number.
  void SetTextFormat(LocalizeWithFormatting* text);
  void SetTextColor(const glm::vec4& c) { _textColor = c; }
  void SetBackColor(const glm::vec4& c) { _backColor = c; }
  void SetBonusTextColor(const glm::vec4& c) { _bonusTextColor = c; }
  void SetBonusBackColor(const glm::vec4& c) { _bonusBackColor = c; }
  // The titles of bonus and boss levels, shown exactly as given (translate them before
  // setting them; they are not looked up as terms).
  void SetBonusLevelText(std::string text) { _bonusLevelText = std::move(text); }
  void SetBossTextColor(const glm::vec4& c) { _bossTextColor = c; }
  void SetBossBackColor(const glm::vec4& c) { _bossBackColor = c; }
  void SetBossLevelText(std::string text) { _bossLevelText = std::move(text); }

  // A level played on its own is titled as given, whatever the saved index says: with the
  // number the player knows it by, with its name written as it stands, or not at all (a
  // tutorial level). The ordinary game leaves these alone.
  void FixNumber(int64_t number);
  void FixName(std::string name);
  void FixTutorial();

  Image* Back() const;
  LocalizeWithFormatting* TextFormat() const;

  // Called by the UI manager: computes the title for the saved level index, then the
  // animated show (not on tutorial levels, nor when the catalogue has no level to play).
  void Show() override;

  // [SECTION] Default look: a rounded banner at the top of `parent`.
  static UILevelTitle& Create(GameObject& parent);

private:
  void ApplyColors(const glm::vec4& text, const glm::vec4& back);

  enum class Fixed { None, Number, Name, Tutorial };

  ObjectRef<Image> _back;
  ObjectRef<LocalizeWithFormatting> _textFormat;
  glm::vec4 _textColor{1.f};
  glm::vec4 _backColor{0.16f, 0.42f, 0.46f, 1.f};
  glm::vec4 _bonusTextColor{0.25f, 0.12f, 0.02f, 1.f};
  glm::vec4 _bonusBackColor{0.98f, 0.77f, 0.22f, 1.f};
  std::string _bonusLevelText = "Bonus Level";
  glm::vec4 _bossTextColor{1.f};
  glm::vec4 _bossBackColor{0.78f, 0.2f, 0.28f, 1.f};
  std::string _bossLevelText = "Boss Level";
  Fixed _fixed = Fixed::None;
  int64_t _fixedNumber = 0;
  std::string _fixedName;
};

}  // namespace mf
