#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class JsonReader;

// Names of things built in code that content refers to: template builders, mixer groups
// and procedural sprites. Declared in Settings/Declared Names.json
// so that --check-content can verify every reference without running the game; the game in
// turn checks at start-up that every declared template has a registered builder.
class DeclaredNames {
public:
  const std::vector<std::string>& Templates() const { return _templates; }
  const std::vector<std::string>& MixerGroups() const { return _mixerGroups; }
  const std::vector<std::string>& ProceduralSprites() const { return _proceduralSprites; }

  bool HasTemplate(std::string_view name) const { return Contains(_templates, name); }
  bool HasMixerGroup(std::string_view name) const { return Contains(_mixerGroups, name); }
  bool HasProceduralSprite(std::string_view name) const { return Contains(_proceduralSprites, name); }

  // Declared templates that have no builder in engine/core Templates yet.
  std::vector<std::string> TemplatesWithoutBuilder() const;

  void Read(const JsonReader& r);

private:
  static bool Contains(const std::vector<std::string>& list, std::string_view name);
  std::vector<std::string> _templates;
  std::vector<std::string> _mixerGroups;
  std::vector<std::string> _proceduralSprites;
};

}  // namespace mf
