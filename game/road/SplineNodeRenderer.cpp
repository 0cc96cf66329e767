/*
 * Keeps a road node's label, body colour and text colour in line with whether it is complete.
 * Awake saves the authored colours so that MarkIncomplete can bring them back. MarkComplete and
 * MarkIncomplete paint at once, while NodeReached goes to the same reached colours through tweens.
 * Those tweens live in _reached, and each of the three kills it first, so an old fade cannot paint
 * over a newer state.
 */
#include "game/road/SplineNodeRenderer.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Tweens.hpp"

namespace mf {

void SplineNodeRenderer::SetText(TextMesh* text) { _text = text; }
void SplineNodeRenderer::SetVfx(ParticleSystem* vfx) { _vfx = vfx; }
void SplineNodeRenderer::SetRecolorRenderer(MeshRenderer* renderer) { _recolorRenderer = renderer; }

const std::string& SplineNodeRenderer::Label() const {
  // Static, so the returned reference stays valid when there is no text mesh.
  static const std::string none;
  return _text ? _text->Text() : none;
}

void SplineNodeRenderer::Awake() {
  // Has to run before the first Paint; after it, the reached colours could be saved as the
  // authored ones.
  if (MeshRenderer* body = _recolorRenderer.Get()) _defaultRendererColor = body->MaterialInstance().GetColor();
  if (TextMesh* text = _text.Get()) _defaultTextColor = text->Color;
}

void SplineNodeRenderer::Init(int64_t level) {
  if (TextMesh* text = _text.Get()) text->SetText(std::to_string(level));
}

void SplineNodeRenderer::Paint(const glm::vec4& body, const glm::vec4& text) {
  if (MeshRenderer* r = _recolorRenderer.Get()) r->MaterialInstance().SetColor(body);
  if (TextMesh* t = _text.Get()) t->Color = text;
}

void SplineNodeRenderer::MarkComplete() {
  _reached.Kill();
  _complete = true;
  Paint(_reachedRendererColor, _reachedTextColor);
}

void SplineNodeRenderer::MarkIncomplete() {
  _reached.Kill();
  _complete = false;
  Paint(_defaultRendererColor, _defaultTextColor);
}

void SplineNodeRenderer::NodeReached() {
  // Set at the start of the celebration, so Complete() is already true while the colours are still
  // fading.
  _complete = true;
  if (ParticleSystem* vfx = _vfx.Get()) vfx->Play();
  _reached.Kill();
  _reached = Sequence::Create();
  const float duration = _transitionSmoothing.Duration();
  ObjectRef<MeshRenderer> body = _recolorRenderer;
  ObjectRef<TextMesh> text = _text;
  if (body)
    _reached.Append(Tweens::To([body] { return body ? body->MaterialInstance().GetColor() : glm::vec4(1.f); },
                               [body](const glm::vec4& c) {
                                 if (body) body->MaterialInstance().SetColor(c);
                               },
                               _reachedRendererColor, duration)
                        .SetEase(_transitionSmoothing.Ease()));
  // Joined, not appended, so the text fade and the punch below run alongside the body's fade
  // instead of after it.
  if (text)
    _reached.Join(Tweens::To([text] { return text ? text->Color : glm::vec4(1.f); },
                             [text](const glm::vec4& c) {
                               if (text) text->Color = c;
                             },
                             _reachedTextColor, duration)
                      .SetEase(_transitionSmoothing.Ease()));
  _reached.Join(Tweens::PunchScale(GetTransform(), _bounceConfiguration.Punch(), _bounceConfiguration.Duration(),
                                   _bounceConfiguration.Vibrato(), _bounceConfiguration.Elasticity()));
  _reached.SetLink(*this);
}

}  // namespace mf
