/*
 * Keeps the text elements of an object in step with the translation of a term. Awake finds the
 * targets, and between OnEnable and OnDisable the localization event triggers UpdateText. That
 * translates the term, lets GetChangedText alter the result and hands it to ApplyText.
 */
#include "game/localization/LocalizeTextComponent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/Label.hpp"

namespace mf {

void LocalizeTextComponent::SetUiLabel(Label* label) { _uiLabel = label; }
void LocalizeTextComponent::SetWorldLabel(TextMesh* text) { _worldLabel = text; }
Label* LocalizeTextComponent::UiLabel() const { return _uiLabel.Get(); }
TextMesh* LocalizeTextComponent::WorldLabel() const { return _worldLabel.Get(); }

void LocalizeTextComponent::FindTargets() {
  // Fills only the empty references, so a target set before Awake is kept.
  if (!_uiLabel) _uiLabel = GetComponent<Label>();
  if (!_worldLabel) _worldLabel = GetComponent<TextMesh>();
}

void LocalizeTextComponent::Awake() { FindTargets(); }

void LocalizeTextComponent::OnEnable() {
  _localize = Localization::Get().LocalizeEvent().Subscribe([this] { UpdateText(); });
}

// The subscribed handler captures this component, so it must not outlive the enabled state.
void LocalizeTextComponent::OnDisable() { _localize.Reset(); }

void LocalizeTextComponent::UpdateText() { ApplyText(GetChangedText(Localization::Get().Translate(_term))); }

void LocalizeTextComponent::UpdateTerm(std::string term, bool updateText) {
  _term = std::move(term);
  // Without updateText the old text stays visible until the next refresh.
  if (updateText) UpdateText();
}

void LocalizeTextComponent::ApplyText(const std::string& text) {
  if (Label* label = _uiLabel.Get()) label->SetText(text);
  if (TextMesh* world = _worldLabel.Get()) world->SetText(text);
}

void LocalizeTextComponent::ApplyColor(const glm::vec4& color) {
  if (Label* label = _uiLabel.Get()) label->SetColor(color);
  if (TextMesh* world = _worldLabel.Get()) world->Color = color;
}

}  // namespace mf
