/*
 * Fills the three name lists from JSON, answers membership by linear search, and reports the
 * declared templates that have no builder registered at the time of the call.
 */
#include "game/content/DeclaredNames.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/platform/JsonReader.hpp"

namespace mf {

namespace {
// Names keep their file order, and an absent key gives an empty list. An empty name or a repeat
// fails at its own element: for ["A", "B", "A"] the error points at the third.
std::vector<std::string> ReadNames(const JsonReader& r, std::string_view key) {
  std::vector<std::string> names;
  auto list = r.Find(key);
  if (!list) return names;
  for (auto& element : list->Elements()) {
    auto name = element.As<std::string>();
    if (name.empty()) element.Fail("a non-empty name");
    if (std::find(names.begin(), names.end(), name) != names.end())
      element.Fail(fmt::format("a name declared once (\"{}\" appears twice)", name));
    names.push_back(std::move(name));
  }
  return names;
}
}  // namespace

void DeclaredNames::Read(const JsonReader& r) {
  _templates = ReadNames(r, "Templates");
  _mixerGroups = ReadNames(r, "MixerGroups");
  _proceduralSprites = ReadNames(r, "ProceduralSprites");
  r.RejectUnknownFields();
}

bool DeclaredNames::Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::vector<std::string> DeclaredNames::TemplatesWithoutBuilder() const {
  std::vector<std::string> missing;
  for (auto& name : _templates)
    if (!Templates::Has(name)) missing.push_back(name);
  return missing;
}

}  // namespace mf
