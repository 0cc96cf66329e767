#pragma once
#include <string>
#include <vector>

#include "game/localization/LocalizeTextComponent.hpp"

namespace mf {

// A localized text whose translation holds number placeholders ("Level {0}"), filled with
// one to three float values. Any other number of values shows the translation as it is.
class LocalizeWithFormatting : public LocalizeTextComponent {
public:
  void SetValues(std::vector<float> values) { _values = std::move(values); }
  const std::vector<float>& Values() const { return _values; }
  // Keeps the values for every later refresh, then refreshes.
  void UpdateValue(std::vector<float> values);

protected:
  std::string GetChangedText(const std::string& localizedTerm) override;

private:
  std::vector<float> _values;
};

}  // namespace mf
