#pragma once
#include <functional>
#include <string>
#include <vector>

namespace mf {

class GameObject;

// Builds an object's components and children onto a fresh root. Registered by name so
// that content can refer to templates by id.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Templates {
public:
  static void Register(const std::string& name, TemplateBuilder builder);
  static const TemplateBuilder* Find(const std::string& name);
  static bool Has(const std::string& name) { return Find(name) != nullptr; }
  static std::vector<std::string> Names();
  static void Clear();  // tests only
};

}  // namespace mf
