/*
 * Keeps builders in one process-wide map keyed by name, so Names() comes out sorted and
 * registering a name twice replaces the earlier builder.
 */
#include "engine/core/Templates.hpp"

#include <map>

namespace mf {
namespace {
// Built on the first call, so a static initialiser elsewhere can register before main.
std::map<std::string, TemplateBuilder>& Registry() {
  static std::map<std::string, TemplateBuilder> registry;
  return registry;
}
}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) { Registry()[name] = std::move(builder); }

const TemplateBuilder* Templates::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [name, _] : Registry()) out.push_back(name);
  return out;
}

void Templates::Clear() { Registry().clear(); }

}  // namespace mf
