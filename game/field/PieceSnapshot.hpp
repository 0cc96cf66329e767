#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.hpp"

namespace mf {

class Animator;
class ClipPlayer;
class Component;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class TextMesh;

// How a piece looked when its builder had made it: every object's active flag and local
// pose, every component's enabled flag, what its renderers and texts show. A piece kept for
// reuse is put back to exactly this, so nothing of one use shows in the next.
class PieceSnapshot {
public:
  explicit PieceSnapshot(GameObject& root);

  // Puts the piece back as built, after its handles were renewed (see World::Recycle). The
  // root keeps its own active flag and position: the pool and the next use set those.
  // Clips stop, triggers and listeners of the animation players go. Children added since
  // are destroyed. False, with nothing reset, when a built part is
  // gone or a component was added or removed: such a piece cannot be trusted again.
  bool Restore(GameObject& root);

private:
  struct Node {
    ObjectRef<GameObject> Object;
    bool Active = true;
    glm::vec3 Position{0.f};
    glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 Scale{1.f};
    size_t Components = 0;
  };
  struct Part {
    ObjectRef<Component> Target;
    bool Enabled = true;
  };
  struct Renderer {
    ObjectRef<MeshRenderer> Target;
    std::shared_ptr<Mesh> MeshShown;
    std::shared_ptr<Material> MaterialShown;
    glm::vec4 Tint{1.f};
    float Opacity = 1.f;
  };
  struct Text {
    ObjectRef<TextMesh> Target;
    std::string Shown;
    float Size = 0.f;
    glm::vec4 Color{1.f}, OutlineColor{1.f};
    float OutlineWidth = 0.f, Opacity = 1.f;
  };
  void Capture(GameObject& go);
  bool Built(const GameObject& go) const;

  std::vector<Node> _nodes;  // pre-order, the root first
  std::vector<Part> _parts;
  std::vector<Renderer> _renderers;
  std::vector<Text> _texts;
  std::vector<ObjectRef<ClipPlayer>> _clipPlayers;
  std::vector<ObjectRef<Animator>> _animators;
};

}  // namespace mf
