/*
 * Validates a content folder by loading it. Run opens a new database on the folder, and RunOn
 * first loads this folder's own records, then calls the registered checks in order. A fault
 * travels up as an exception, which CheckContent turns into one line of text and an exit code.
 */
#include "game/content/ContentCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <utility>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"

namespace mf {

namespace {

// A static inside a function is built on first use, so checks can be registered before main
// without depending on initialisation order.
std::vector<std::pair<std::string, ContentCheck::Check>>& Registry() {
  static std::vector<std::pair<std::string, ContentCheck::Check>> checks;
  return checks;
}

// The returned records are ignored; loading is the check, as a bad file throws.
void CheckOwnContent(ContentDatabase& db) {
  db.Declared();
  SettingsFacade::Load(db);
  for (auto& id : db.Ids("coins")) db.Coin(id);
  for (auto& id : db.Ids("sounds")) db.Sound(id);
  for (auto& id : db.Ids("effects")) db.Effect(id);
  for (auto& id : db.Ids("curves")) db.Curve(id);
  // Called for its side effect of loading the whole sprite table.
  db.SpriteIds();
  db.MaterialIds();
}

}  // namespace

void ContentCheck::AddCheck(const std::string& name, Check check) {
  auto& checks = Registry();
  for (auto& entry : checks)
    if (entry.first == name) {
      // Replacing in place keeps the check's position in the running order.
      entry.second = std::move(check);
      return;
    }
  checks.emplace_back(name, std::move(check));
}

void ContentCheck::RemoveCheck(const std::string& name) {
  std::erase_if(Registry(), [&](auto& entry) { return entry.first == name; });
}

std::vector<std::string> ContentCheck::Names() {
  std::vector<std::string> names;
  for (auto& entry : Registry()) names.push_back(entry.first);
  return names;
}

void ContentCheck::Run(const std::string& dir) {
  std::filesystem::path root = dir.empty() ? Resources::Root() : std::filesystem::path(dir);
  // With an error code, a path that cannot be examined counts as no directory instead of throwing
  // a filesystem error.
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec))
    throw ContentError(root.string(), "", "a content folder (no such directory)");
  // A separate database keeps records already cached by the shared instance out of the check.
  ContentDatabase db(root);
  RunOn(db);
}

void ContentCheck::RunOn(ContentDatabase& db) {
  CheckOwnContent(db);
  // A check must not add or remove checks, since that would change the list being walked.
  for (auto& [name, check] : Registry()) check(db);
}

int CheckContent(const std::string& dir, std::ostream& out, std::ostream& err) {
  try {
    ContentCheck::Run(dir);
  } catch (const ContentError& e) {
    err << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    // A loader that fails some other way still names the problem in one line.
    err << (dir.empty() ? Resources::Root().string() : dir) << ": /: readable content (" << e.what() << ")\n";
    return 2;
  }
  out << "ok\n";
  return 0;
}

}  // namespace mf
