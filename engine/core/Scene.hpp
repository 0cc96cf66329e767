#pragma once
#include <memory>
#include <string>
#include <vector>

namespace mf {

class GameObject;

// Owns its objects. Objects reach each other through handles, never through ownership.
class Scene {
public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }
  size_t ObjectCount() const { return _objects.size() - _holes; }
  std::vector<GameObject*> Roots() const;
  GameObject* Find(const std::string& name) const;  // first object of that name, any depth

private:
  friend class World;
  void Add(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> Take(GameObject* go);
  void CloseHoles();
  std::string _name;
  // Creation order; a taken object leaves a null hole (so taking is O(1)) until the holes
  // outnumber the objects and are closed, keeping the order.
  std::vector<std::unique_ptr<GameObject>> _objects;
  size_t _holes = 0;
};

}  // namespace mf
