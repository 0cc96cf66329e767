#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Button;
class GameObject;
class Image;

// One row of the settings window that picks one of a few values (the animation speed): a
// caption and a segmented switch whose chosen segment takes the on colour.
class SettingsWindowChoice : public Component {
public:
  struct Option {
    int32_t Value = 0;
    std::string Text;
  };
  // Raised with the value of the segment clicked.
  Event<int32_t> Chosen;

  // Marks the segment of `value` as chosen (none if no segment has it).
  void UpdateChoice(int32_t value);
  int32_t Value() const { return _value; }
  // The segment of `value`, absent when there is none.
  Button* SegmentOf(int32_t value) const;
  const Image* BackOf(int32_t value) const;

  // [SECTION] Default look: the caption on the left, the segments side by side on the right.
  static SettingsWindowChoice& Create(GameObject& parent, const std::string& name, const std::string& caption,
                                      const std::vector<Option>& options, float y);

protected:
  void OnDestroy() override;

private:
  struct Segment {
    int32_t Value = 0;
    ObjectRef<mf::Button> Press;
    ObjectRef<mf::Image> Back;
    Subscription Click;
  };
  std::vector<Segment> _segments;
  int32_t _value = 0;
  glm::vec4 _enabledColor{0.30f, 0.75f, 0.42f, 1.f};
  glm::vec4 _disabledColor{0.52f, 0.54f, 0.60f, 1.f};
};

}  // namespace mf
