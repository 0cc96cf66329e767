/*
 * Stores number values and, through the GetChangedText hook, formats them into the translation
 * each time the base class refreshes its text.
 */
#include "game/localization/LocalizeWithFormatting.hpp"

#include "engine/platform/LocalizationFormat.hpp"

namespace mf {

void LocalizeWithFormatting::UpdateValue(std::vector<float> values) {
  _values = std::move(values);
  UpdateText();
}

std::string LocalizeWithFormatting::GetChangedText(const std::string& localizedTerm) {
  if (_values.empty() || _values.size() > 3) return localizedTerm;
  return LocalizationFormat::Format(localizedTerm, _values);
}

}  // namespace mf
