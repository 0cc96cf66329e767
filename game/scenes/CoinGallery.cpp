/*
 * Draws a contact sheet of coins and obstacles and saves it as a picture. Write loads the content,
 * has Build fill a world, and runs the main loop for three frames at the size Build returns. Build
 * takes its cells from Entries, and an entry's index alone decides its column and row. World units
 * and pixels both derive from the same row and column counts, so the camera frames exactly the
 * sheet.
 */
#include "game/scenes/CoinGallery.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/LoopOptions.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/Coin.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/FieldDesign.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PaletteSetter.hpp"
#include "game/scenes/EngineSetup.hpp"

namespace mf {

namespace {

constexpr float CellSide = 1.f;  // world units per cell
// Together with TileWidth this gives the cell's scale: 0.78 / 1.12 is about 0.70, which brings a
// 1.12 wide tile to 0.78 units and leaves a gap to its neighbours.
constexpr float SlotFill = 0.78f;  // a slot tile's width against its cell
constexpr float TileWidth = 1.12f;  // the slot tile's corner-to-corner width

// The world under everything: the palettes' "Ground", drawn unlit so it shows exactly.
std::shared_ptr<Material> Ground() {
  std::shared_ptr<Material> material = CoinLook::Colored("Ground", {0.56f, 0.74f, 0.68f, 1.f});
  if (!material->GetShader() || material->GetShader()->Name() != "Unlit") material->SetShader(Shader::Find("Unlit"));
  return material;
}

// Kinds that nothing evolves into start a chain; each chain follows EvolveTo to its top.
std::vector<const CoinData*> EvolutionOrder(const std::vector<const CoinData*>& mergeable) {
  // A kind that evolves into itself is not counted as a target, so it can still be a root.
  std::set<const CoinData*> targets;
  for (const CoinData* c : mergeable)
    if (c->EvolveTo() && c->EvolveTo() != c) targets.insert(c->EvolveTo());
  std::vector<const CoinData*> roots;
  for (const CoinData* c : mergeable)
    if (!targets.count(c)) roots.push_back(c);
  // Chains start from the lowest denomination. The sort is not stable, so roots of equal
  // denomination have no guaranteed order.
  std::sort(roots.begin(), roots.end(),
            [](const CoinData* a, const CoinData* b) { return a->Denomination() < b->Denomination(); });
  std::vector<const CoinData*> order;
  // Shared by all chains: it ends a walk that loops and one that joins an earlier chain. With A
  // and B both evolving into C, and A sorted first, the order is A, C, B.
  std::set<const CoinData*> seen;
  for (const CoinData* at : roots)
    for (; at && seen.insert(at).second; at = at->EvolveTo()) order.push_back(at);
  // Kinds only reachable through a loop still get their cell.
  for (const CoinData* c : mergeable)
    if (seen.insert(c).second) order.push_back(c);
  return order;
}

}  // namespace

std::vector<CoinGallery::Entry> CoinGallery::Entries(ContentDatabase& content) {
  std::vector<const CoinData*> mergeable;
  std::vector<std::string> unique;
  // Keyed by address, so the references the database hands out must stay valid and distinct while
  // the entries are built.
  std::map<const CoinData*, std::string> ids;
  for (const std::string& id : content.Ids("coins")) {
    const CoinData& coin = content.Coin(id);
    ids[&coin] = id;
    if (coin.Type() == CoinType::Mergeable)
      mergeable.push_back(&coin);
    else
      unique.push_back(id);
  }
  std::vector<Entry> entries;
  for (const CoinData* c : EvolutionOrder(mergeable)) entries.push_back({ids[c], ids[c], "", true});
  for (const char* obstacle : {"Ice", "Ice, cracked", "Lock", "Barrel"}) entries.push_back({obstacle, "", obstacle});
  for (const std::string& id : unique) entries.push_back({id, id, ""});
  return entries;
}

glm::ivec2 CoinGallery::Build(World& world, ContentDatabase& content, const LevelCatalogue& catalogue) {
  FieldPieces::RegisterTemplates();
  const std::vector<Entry> entries = Entries(content);
  // Rounds up so that a partly filled last row counts: 10 entries in 3 columns give (10 + 2) / 3 =
  // 4 rows, a picture of 540 x 720 pixels. At least one row keeps the height above zero.
  const int rows = std::max(1, static_cast<int>((entries.size() + Columns - 1) / Columns));
  const glm::ivec2 pixels{Columns * CellPixels, rows * CellPixels};

  // The background wears the first level's palette.
  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition({0.f, -1.f, 0.f});
  ground.AddComponent<MeshRenderer>(Primitives::Plane(200.f, 200.f), Ground());
  auto& palette = world.Create("PaletteSetter").AddComponent<PaletteSetter>();
  auto& container = world.Create("LevelsContainer").AddComponent<LevelsContainer>();
  // Called for the named material, not for its return value, and before the palettes are applied
  // below.
  CoinLook::Colored("SlotTile", {0.93f, 0.86f, 0.74f, 1.f});
  catalogue.ApplyTo(container, &palette);
  container.SetLevelPalettes(0);

  // Straight above the sheet; the top of the picture is +Z, as in play.
  GameObject& cameraObject = world.Create("Gallery Camera");
  // Centred over the sheet, which runs from the origin towards +X and -Z; 3 columns and 4 rows put
  // the camera at (1.5, 10, -2).
  cameraObject.GetTransform().SetPosition({static_cast<float>(Columns) * CellSide * 0.5f, 10.f, -static_cast<float>(rows) * CellSide * 0.5f});
  cameraObject.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.Mode = Projection::Orthographic;
  // Half the sheet's height in world units. The width follows from the picture's proportions: 4
  // rows show 4 units by 3, one unit for each column.
  camera.OrthographicSize = static_cast<float>(rows) * CellSide * 0.5f;
  // Read after SetLevelPalettes, so the clear colour is the ground's colour as the palette left
  // it.
  if (const Material* g = CoinLook::Find("Ground").get()) camera.ClearColor = g->GetColor();
  Camera::SetMain(&camera);
  GameObject& sun = world.Create("Sun");
  sun.GetTransform().SetEulerAngles({50.f, 30.f, 0.f});  // the game scene's light
  sun.AddComponent<Light>();

  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // Cells fill from left to right, then downwards: entry 4 lands in column 1, row 1, with its
    // centre at (1.5, 0, -1.5).
    const int column = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
    const glm::vec3 centre{(static_cast<float>(column) + 0.5f) * CellSide, 0.f, -(static_cast<float>(row) + 0.5f) * CellSide};
    GameObject& cell = world.Create(e.Name);
    cell.GetTransform().SetPosition(centre);

    const CoinData* coin = e.CoinId.empty() ? nullptr : &content.Coin(e.CoinId);
    if (e.Mergeable) {
      // The coin's diameter is 2 x CoinRadius before scaling, so this factor makes it CoinFill of
      // the cell's side, 0.7 units.
      cell.GetTransform().SetLocalScale(glm::vec3(CoinFill * CellSide / (2.f * CoinLook::CoinRadius)));
      if (Coin* piece = FieldPieces::CreateCoin(cell, coin)) piece->Initialize(coin);
    } else {
      // Obstacles and unique coins on a slot tile, as the player meets them.
      cell.GetTransform().SetLocalScale(glm::vec3(SlotFill * CellSide / TileWidth));
      Column design;
      design.Cells.resize(1);
      Cell& c = design.Cells[0];
      // A prefix test, because both ice entries need the ice. Two stages are made so that the
      // cracked entry has a second one to show.
      c.CoveredInIce = e.Obstacle.starts_with("Ice");
      c.IceStages = c.CoveredInIce ? 2 : 0;
      c.Locked = e.Obstacle == "Lock";
      c.AmountForUnlock = c.Locked ? 7 : 0;
      c.HasBarrel = e.Obstacle == "Barrel";
      FieldSlot* slot = FieldPieces::CreateSlot(cell.GetTransform(), c, glm::vec3(0.f), "Slot");
      slot->Initialize({column, row});
      slot->Show();
      if (e.Obstacle == "Ice, cracked") {
        // The second stage, as after one hit, without the hit's effect.
        const auto& stages = slot->GetParts().IcePieces;
        // Leaves only the piece at index 1 active; references whose object is gone are skipped.
        for (size_t k = 0; k < stages.size(); ++k)
          if (GameObject* stage = stages[k].Get()) stage->SetActive(k == 1);
      }
      // Obstacle entries have no coin. A unique coin hangs under the slot and so shares the cell's
      // scale.
      if (coin)
        if (Coin* piece = FieldPieces::CreateCoin(slot->Owner(), coin)) piece->Initialize(coin);
    }

    GameObject& label = world.Create("Name");
    // The label is a root object, not a child of the cell, so the cell's scale does not change its
    // text size. It floats above the pieces near the cell's lower edge.
    label.GetTransform().SetPosition(centre + glm::vec3(0.f, 0.3f, -0.43f * CellSide));
    label.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
    auto& text = label.AddComponent<TextMesh>();
    text.SetText(e.Name);
    text.SetSize(0.1f * CellSide);
    text.SetAlign(TextAlign::Center);
    text.SetVerticalAlign(TextVerticalAlign::Middle);
    text.Color = {1.f, 1.f, 1.f, 1.f};
    text.OutlineColor = {0.1f, 0.12f, 0.16f, 1.f};
    text.OutlineWidth = 0.3f;
  }
  return pixels;
}

// The world is a local that must outlive MainLoop::Run, and the engine layers are installed before
// the loop opens its window.
int CoinGallery::Write(const std::string& path) {
  ContentDatabase& content = ContentDatabase::Instance();
  const LevelCatalogue catalogue = LevelCatalogue::Load(content);
  World world;
  EngineSetup::Install();
  const glm::ivec2 size = Build(world, content, catalogue);
  LoopOptions options;
  options.Title = "Mintfall gallery";
  options.Width = size.x;
  options.Height = size.y;
  options.MaxFrames = 3;  // the first frames make the GL objects; the last is written
  options.ScreenshotPath = path;
  return MainLoop::Run(options);
}

}  // namespace mf
