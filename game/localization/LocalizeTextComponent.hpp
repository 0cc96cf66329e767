#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Label;
class TextMesh;

// Shows the translation of a term, in the current language, in the text elements on its
// own object: an interface label and a world text (either may be absent). It refreshes on
// the localization's announcement that texts must be localized again.
class LocalizeTextComponent : public Component {
public:
  // [SECTION] Design-time values (the term may be replaced at run time with UpdateTerm)
  void SetTerm(std::string term) { _term = std::move(term); }
  const std::string& Term() const { return _term; }
  // Targets; when never set, the Label and the TextMesh found on the component's object.
  void SetUiLabel(Label* label);
  void SetWorldLabel(TextMesh* text);
  Label* UiLabel() const;
  TextMesh* WorldLabel() const;

  // Translates the term, passes it through GetChangedText and writes it to every target.
  void UpdateText();
  void UpdateTerm(std::string term, bool updateText);
  void ApplyText(const std::string& text);
  void ApplyColor(const glm::vec4& color);

protected:
  // The text to show for a translation; the base shows it unchanged.
  virtual std::string GetChangedText(const std::string& localizedTerm) { return localizedTerm; }

  // When the object first comes alive: finds the text elements not set explicitly. Must
  // not write text.
  void Awake() override;
  // Each time it becomes active and enabled: listens for language changes. Does not
  // refresh the text by itself.
  void OnEnable() override;
  // Each time it stops being active and enabled: stops listening.
  void OnDisable() override;

private:
  void FindTargets();

  std::string _term;
  ObjectRef<Label> _uiLabel;
  ObjectRef<TextMesh> _worldLabel;
  Subscription _localize;
};

}  // namespace mf
