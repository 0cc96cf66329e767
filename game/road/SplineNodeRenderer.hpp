#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/content/SmoothingConfiguration.hpp"

namespace mf {

class MeshRenderer;
class ParticleSystem;
class TextMesh;

// A numbered node of the road map: its level number, its colours (authored, or reached)
// and the little celebration when the marker reaches it.
class SplineNodeRenderer : public Component {
public:
  // [SECTION] Design-time values, set before the object comes alive
  void SetText(TextMesh* text);
  void SetVfx(ParticleSystem* vfx);
  void SetRecolorRenderer(MeshRenderer* renderer);
  void SetReachedColors(const glm::vec4& renderer, const glm::vec4& text) {
    _reachedRendererColor = renderer;
    _reachedTextColor = text;
  }
  void SetTransitionSmoothing(const SmoothingConfiguration& s) { _transitionSmoothing = s; }
  void SetBounceConfiguration(const BounceConfiguration& b) { _bounceConfiguration = b; }

  // Shows `level` as a decimal number (64 bits: a saturated index plus the road's reach).
  void Init(int64_t level);
  void MarkComplete();
  void MarkIncomplete();
  // The effect, the colour change to the reached colours and a punch of the node's scale.
  void NodeReached();

  const std::string& Label() const;
  bool Complete() const { return _complete; }

protected:
  // When created: reads the authored colours.
  void Awake() override;
  void OnDestroy() override { _reached.Kill(); }

private:
  void Paint(const glm::vec4& body, const glm::vec4& text);

  ObjectRef<TextMesh> _text;
  ObjectRef<ParticleSystem> _vfx;
  ObjectRef<MeshRenderer> _recolorRenderer;
  glm::vec4 _reachedRendererColor{1.f};
  glm::vec4 _reachedTextColor{1.f};
  SmoothingConfiguration _transitionSmoothing;
  BounceConfiguration _bounceConfiguration;
  glm::vec4 _defaultRendererColor{1.f};
  glm::vec4 _defaultTextColor{1.f};
  bool _complete = false;
  Sequence _reached;
};

}  // namespace mf
