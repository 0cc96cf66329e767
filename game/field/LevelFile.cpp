/*
 * Reads level files from JSON into a LevelFile and reports bad content at the field where it
 * stands. Read takes the level's own values first, then the field, then the tutorial stages that
 * are checked against that field, and last the camera marks and goals. Within the field, the size
 * comes before the cells, because the cell storage and the range checks depend on it. Load reads
 * one file for play, while the registered content check runs the same Read over the listed levels
 * and also looks up the tutorial texts.
 */
#include "game/field/LevelFile.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <glm/trigonometric.hpp>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/EnumReaders.hpp"
#include "game/field/FieldNotation.hpp"

namespace mf {

namespace {

// The error messages in ReadField spell out 16 as text, so they must change together with this
// value.
constexpr int MaxSide = 16;  // a field wider or taller than this does not fit the portrait screen

SceneMark ReadMark(const JsonReader& r) {
  SceneMark mark;
  mark.Position = r.Required<glm::vec3>("Position");
  mark.EulerAngles = r.Optional<glm::vec3>("EulerAngles", glm::vec3(0.f));
  // Has to follow the last read: no list of names is passed, so a field counts as known only by
  // having been asked for.
  r.RejectUnknownFields();
  return mark;
}

// Callers keep the address of the returned kind in tables and cells, so the database must outlive
// the level read from it.
const CoinData& UniqueKind(const JsonReader& r, std::string_view key, ContentDatabase& db) {
  const CoinData& kind = db.CoinRef(r, key);
  if (!kind.IsUnique()) r.Fail(key, "a unique (Breakable or Escapable) coin kind");
  return kind;
}

// Reads either coin table and keeps the two apart: a unique kind fails in the common table, and an
// ordinary kind fails in the unique one through UniqueKind.
std::vector<CoinsWithProbability> ReadTable(const JsonReader& r, bool unique, ContentDatabase& db) {
  std::vector<CoinsWithProbability> table;
  for (const JsonReader& row : r.Elements()) {
    CoinsWithProbability entry;
    entry.Data = unique ? &UniqueKind(row, "Data", db) : &db.CoinRef(row, "Data");
    if (!unique && entry.Data->IsUnique())
      row.Fail("Data", "a Mergeable coin kind (unique kinds belong in UniqueCoins)");
    entry.Probability = row.Required<float>("Probability");
    // Phrased as a negation so that NaN fails too. A weight of 0 is allowed here; ReadField checks
    // that the common weights add up to more than 0.
    if (!(entry.Probability >= 0.f)) row.Fail("Probability", "a weight of at least 0");
    row.RejectUnknownFields();
    table.push_back(entry);
  }
  return table;
}

StackedCoinsToSpawn ReadStack(const JsonReader& r, ContentDatabase& db) {
  StackedCoinsToSpawn stack;
  // Either ["Coin 1", "Coin 2"] or {"StackedCoins": [...]}.
  const bool wrapped = r.IsObject();
  // Both spellings are reduced to one list reader, so the loop below and its error positions serve
  // either form.
  const JsonReader list = wrapped ? r.Child("StackedCoins") : r;
  list.ExpectArray();
  for (size_t i = 0; i < list.Size(); ++i) {
    const JsonReader id = list.At(i);
    if (!id.IsString()) id.Fail("a coin kind id");
    stack.StackedCoins.push_back(&db.Coin(id.As<std::string>()));
  }
  // Only the object form can carry stray fields; a bare array has none to reject.
  if (wrapped) r.RejectUnknownFields();
  return stack;
}

CoinsSpawnConfig ReadSpawnConfig(const JsonReader& r, ContentDatabase& db) {
  CoinsSpawnConfig config;
  // Either [[...], [...]] or {"OrderedSequence": [...]}.
  const bool wrapped = r.IsObject();
  const JsonReader list = wrapped ? r.Child("OrderedSequence") : r;
  // The file's order is kept, as this is the order in which the stacks are listed for spawning.
  for (const JsonReader& entry : list.Elements()) config.OrderedSequence.push_back(ReadStack(entry, db));
  if (wrapped) r.RejectUnknownFields();
  return config;
}

// The fields a cell may carry; those absent keep what the cell already has (from the grid).
void ReadCellFields(const JsonReader& r, Cell& cell, ContentDatabase& db) {
  cell.Name = r.String("Name", cell.Name);
  cell.Void = r.Bool("Void", cell.Void);
  cell.CoveredInIce = r.Bool("CoveredInIce", cell.CoveredInIce);
  // The default depends on the flag just read: CoveredInIce alone on a cell with 0 stages gives 1
  // stage, while a cell drawn as I3 in the grid keeps its 3.
  cell.IceStages = r.Int("IceStages", cell.CoveredInIce ? std::max(1, cell.IceStages) : cell.IceStages);
  cell.HasBarrel = r.Bool("HasBarrel", cell.HasBarrel);
  cell.Locked = r.Bool("Locked", cell.Locked);
  cell.AmountForUnlock = r.Int("AmountForUnlock", cell.AmountForUnlock);
  cell.HasUniqueCoin = r.Bool("HasUniqueCoin", cell.HasUniqueCoin);
  // A kind given here without HasUniqueCoin is still looked up and checked, but the flag alone
  // decides whether a coin stands on the cell.
  if (r.Has("UniqueCoinData")) cell.UniqueCoinData = &UniqueKind(r, "UniqueCoinData", db);
  if (auto config = r.Find("CoinsSpawnConfig")) cell.CoinsSpawnConfig = ReadSpawnConfig(*config, db);
  if (r.Has("Position")) cell.Position = r.Required<glm::vec3>("Position");

  // These checks look at the merged cell, not just at the fields present. A detail that puts a
  // unique coin on a cell drawn as L3 fails unless it also sets Locked to false.
  if (cell.CoveredInIce && cell.IceStages < 1) r.Fail("IceStages", "at least 1 ice stage on an iced cell");
  if (cell.Locked && cell.AmountForUnlock < 1) r.Fail("AmountForUnlock", "a lock health of at least 1");
  if (cell.HasUniqueCoin && !cell.UniqueCoinData)
    r.Fail("UniqueCoinData", "the unique coin kind of a cell with HasUniqueCoin");
  if (cell.HasUniqueCoin && (cell.Void || cell.CoveredInIce || cell.Locked || cell.HasBarrel))
    r.Fail("HasUniqueCoin", "false on a void, iced, locked or barrelled cell (no coin stands there)");
}

void ReadGrid(const JsonReader& grid, FieldDesign& field) {
  grid.ExpectArray();
  if (grid.Size() != static_cast<size_t>(field.Rows))
    grid.Fail("an array of " + std::to_string(field.Rows) + " rows (Rows), the top row first");
  for (size_t line = 0; line < grid.Size(); ++line) {
    const JsonReader row = grid.At(line);
    if (!row.IsString()) row.Fail("a row of cells such as \". L3 I2 # B\"");
    std::string error;
    // Each line is parsed as a picture of its own with a single row, which is why its cells are
    // read at row 0 below.
    auto picture = FieldNotation::Parse(row.As<std::string>(), &error);
    // Fail must not return: the next line already uses the parsed picture.
    if (!picture) row.Fail("a row of cells such as \". L3 I2 # B\" (" + error + ")");
    if (picture->Columns != field.Columns)
      row.Fail(std::to_string(field.Columns) + " cells (Columns), found " + std::to_string(picture->Columns));
    const int y = field.Rows - 1 - static_cast<int>(line);
    for (int x = 0; x < field.Columns; ++x) {
      const CellPicture& p = picture->At({x, 0});
      // The row notation can also describe coin stacks, but the grid of a level takes obstacles
      // only.
      if (p.HasStack) row.Fail("cells '.', '#', I<n>, L<n> or B (coins are placed with CellDetails)");
      Cell& cell = field.At(x, y);
      cell.Void = p.Void;
      cell.CoveredInIce = p.Ice > 0;
      cell.IceStages = p.Ice;
      cell.Locked = p.Lock > 0;
      cell.AmountForUnlock = p.Lock;
      cell.HasBarrel = p.Barrel;
    }
  }
}

// The long form of a field: columns from left to right, each listing its cells from row 0 upwards,
// so unlike the grid nothing is turned round. Every cell needs an entry, but an empty object will
// do and keeps the cell's defaults.
void ReadColumns(const JsonReader& columns, FieldDesign& field, ContentDatabase& db) {
  columns.ExpectArray();
  if (columns.Size() != static_cast<size_t>(field.Columns))
    columns.Fail("an array of " + std::to_string(field.Columns) + " columns (Columns)");
  for (int x = 0; x < field.Columns; ++x) {
    const JsonReader column = columns.At(static_cast<size_t>(x));
    const JsonReader cells = column.Child("Cells");
    cells.ExpectArray();
    if (cells.Size() != static_cast<size_t>(field.Rows))
      cells.Fail("an array of " + std::to_string(field.Rows) + " cells (Rows), row 0 first");
    for (int y = 0; y < field.Rows; ++y) {
      const JsonReader cell = cells.At(static_cast<size_t>(y));
      cell.ExpectObject();
      ReadCellFields(cell, field.At(x, y), db);
      cell.RejectUnknownFields();
    }
    column.RejectUnknownFields();
  }
}

void ReadField(const JsonReader& r, FieldDesign& field, ContentDatabase& db) {
  r.ExpectObject();
  field.Columns = r.Required<int32_t>("Columns");
  // Checked before any use, since the sizes below are converted to size_t and a negative number
  // would turn into a huge one.
  if (field.Columns < 1 || field.Columns > MaxSide) r.Fail("Columns", "a number of columns from 1 to 16");
  field.Rows = r.Required<int32_t>("Rows");
  if (field.Rows < 1 || field.Rows > MaxSide) r.Fail("Rows", "a number of rows from 1 to 16");
  // The optional values fall back to what FieldDesign already holds, so the defaults live there
  // and not here.
  field.RowOffset = r.Float("RowOffset", field.RowOffset);
  field.HorizontalDistance = r.Float("HorizontalDistance", field.HorizontalDistance);
  field.VerticalDistance = r.Float("VerticalDistance", field.VerticalDistance);
  if (!(field.HorizontalDistance > 0.f)) r.Fail("HorizontalDistance", "a distance above 0");
  if (!(field.VerticalDistance > 0.f)) r.Fail("VerticalDistance", "a distance above 0");
  field.CoinYOffset = r.Float("CoinYOffset", field.CoinYOffset);
  if (!(field.CoinYOffset > 0.f && field.CoinYOffset <= 1.f)) r.Fail("CoinYOffset", "a coin height above 0, at most 1");
  field.MaxCoinsInStack = r.Int("MaxCoinsInStack", field.MaxCoinsInStack);
  if (field.MaxCoinsInStack < 1 || field.MaxCoinsInStack > 20) r.Fail("MaxCoinsInStack", "a stack height from 1 to 20");
  field.MaxObstaclesOnField = r.Int("MaxObstaclesOnField", field.MaxObstaclesOnField);
  if (field.MaxObstaclesOnField < 0) r.Fail("MaxObstaclesOnField", "a cap of at least 0");

  // The whole grid is created with default cells first, because the readers below write into cells
  // by coordinate and do not add any.
  field.ColumnsWithCells.assign(static_cast<size_t>(field.Columns), Column{});
  for (Column& column : field.ColumnsWithCells) column.Cells.assign(static_cast<size_t>(field.Rows), Cell{});
  const bool hasGrid = r.Has("Grid");
  const bool hasColumns = r.Has("ColumnsWithCells");
  // Equal flags mean that both forms are given or neither is, and both cases fail.
  if (hasGrid == hasColumns) r.Fail("Grid", "either Grid or ColumnsWithCells (exactly one of them)");
  if (hasGrid) {
    ReadGrid(r.Child("Grid"), field);
    if (auto details = r.Find("CellDetails")) {
      for (const JsonReader& detail : details->Elements()) {
        // Range first, then the conversion: a number far outside int cannot be converted.
        const glm::vec2 at = detail.Required<glm::vec2>("At");
        // Whole numbers only: [1.5, 2] fails. Rows count from the bottom here, so [0, 0] is the
        // first cell of the grid's last line.
        if (!(at.x >= 0.f && at.y >= 0.f && at.x < static_cast<float>(field.Columns) &&
              at.y < static_cast<float>(field.Rows)) ||
            at.x != std::floor(at.x) || at.y != std::floor(at.y))
          detail.Fail("At", "the coordinates [x, y] of a cell of the grid");
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        // Details are laid over the grid in file order, so when two name the same cell, the later
        // one wins field by field.
        ReadCellFields(detail, field.At(x, y), db);
        // Called here and not in ReadCellFields, because a detail also carries At, which the cell
        // reader does not know.
        detail.RejectUnknownFields();
      }
    }
  } else {
    ReadColumns(r.Child("ColumnsWithCells"), field, db);
  }

  field.CommonCoins = ReadTable(r.Child("CommonCoins"), false, db);
  field.UniqueCoins =
      r.Has("UniqueCoins") ? ReadTable(r.Child("UniqueCoins"), true, db) : std::vector<CoinsWithProbability>{};
  // Single weights may be 0, but a table whose weights are all 0 would leave nothing to draw.
  float weight = 0.f;
  for (auto& entry : field.CommonCoins) weight += entry.Probability;
  if (!(weight > 0.f)) r.Fail("CommonCoins", "at least one ordinary coin kind with a weight above 0");

  // One open cell is enough. A field made up of void cells and obstacles alone is refused.
  bool fillable = false;
  for (auto& column : field.ColumnsWithCells)
    for (auto& cell : column.Cells) fillable |= !cell.Void && !cell.CoveredInIce && !cell.Locked && !cell.HasBarrel;
  if (!fillable) r.Fail(hasGrid ? "Grid" : "ColumnsWithCells", "at least one open cell that coins can fill");
  r.RejectUnknownFields();
}

// A stage's slots must be playable cells of this level's field.
void CheckStageCell(const JsonReader& r, const FieldDesign& field, glm::ivec2 cell) {
  // The range comes first, because the void check below looks the cell up by these coordinates.
  if (cell.x < 0 || cell.y < 0 || cell.x >= field.Columns || cell.y >= field.Rows)
    r.Fail(fmt::format("a cell of the field, columns 0 to {} and rows 0 to {} (found [{}, {}])", field.Columns - 1,
                       field.Rows - 1, cell.x, cell.y));
  if (field.At(cell.x, cell.y).Void) r.Fail(fmt::format("a cell that is not void (found [{}, {}])", cell.x, cell.y));
}

// Needs the field to be read already, since every slot and cut-out cell is checked against it.
void ReadStages(const JsonReader& r, LevelFile& level) {
  r.ExpectArray();
  for (size_t i = 0; i < r.Size(); ++i) {
    const JsonReader entry = r.At(i);
    TutorialStageData stage = TutorialStageData::FromJson(entry);
    // The check gets the reader of the slot itself, so a failure points at that entry and not at
    // the whole stage.
    if (stage.HasSlot) CheckStageCell(entry.Child("Slot"), level.Field, stage.Slot);
    for (size_t c = 0; c < stage.CutOut.size(); ++c)
      CheckStageCell(entry.Child("CutOut").At(c), level.Field, stage.CutOut[c]);
    level.TutorialStages.push_back(std::move(stage));
  }
}

// Every stage's line must have an English text, the fallback of every language.
void CheckStageTerms(const JsonReader& r, const LevelFile& level, ContentDatabase& db) {
  // A missing or broken table is the media check's to report.
  if (!db.HasDocument("i18n/en")) return;
  const nlohmann::json& table = db.Document("i18n/en");
  const JsonReader stages = r.Child("TutorialStages");
  for (size_t i = 0; i < level.TutorialStages.size(); ++i) {
    const std::string& term = level.TutorialStages[i].Text;
    // A table that is not an object counts as having no terms, so the first stage fails.
    if (!table.is_object() || !table.contains(term))
      stages.At(i).Fail("Text", "a term of i18n/en.json (no text for \"" + term + "\")");
  }
}

}  // namespace

LevelFile LevelFile::Read(const JsonReader& r, ContentDatabase& db) {
  r.ExpectObject();
  LevelFile level;
  // The name may be missing here; Load then fills it in from the file name.
  level.Name = r.String("Name");
  level.LevelType = r.Optional<mf::LevelType>("LevelType", mf::LevelType::None);
  level.Moves = r.Int("Moves", level.Moves);
  level.MovesEnabled = r.Bool("MovesEnabled", level.MovesEnabled);
  level.MovesUnlimited = r.Bool("MovesUnlimited", level.MovesUnlimited);
  level.OrthographicCameraSize = r.Float("OrthographicCameraSize", level.OrthographicCameraSize);
  if (!(level.OrthographicCameraSize > 0.f)) r.Fail("OrthographicCameraSize", "a size above 0");
  if (auto act = r.Find("TutorialAct")) level.TutorialAct = TutorialActData::FromJson(*act);
  ReadField(r.Child("Field"), level.Field, db);
  if (auto stages = r.Find("TutorialStages")) ReadStages(*stages, level);

  // Camera marks default to a view of the whole field from the player's side.
  SceneMark ap;
  ap.EulerAngles = {55.f, 0.f, 0.f};
  // Aimed a little beyond the field's centre, so that the field sits below the goals panel.
  ap.Position = glm::vec3(0.f, 12.f * glm::sin(glm::radians(55.f)), 1.2f - 12.f * glm::cos(glm::radians(55.f)));
  level.APCameraLocation = r.Has("APCameraLocation") ? ReadMark(r.Child("APCameraLocation")) : ap;
  // Starts from the mark chosen above, whether given or default, then goes 4 up and 3 back; from
  // the default mark that is about (0, 13.83, -8.68).
  SceneMark mm = level.APCameraLocation;
  mm.Position += glm::vec3(0.f, 4.f, -3.f);
  level.MmCameraLocation = r.Has("MmCameraLocation") ? ReadMark(r.Child("MmCameraLocation")) : mm;
  // Falls back to the derived mark, not to an MmCameraLocation given in the file, so a level that
  // sets only that one gets two different views.
  level.InitMmCameraLocation = r.Has("InitMmCameraLocation") ? ReadMark(r.Child("InitMmCameraLocation")) : mm;
  level.Target = r.Has("Target") ? ReadMark(r.Child("Target")) : SceneMark{};

  if (auto goals = r.Find("Goals"))
    for (const JsonReader& goal : goals->Elements()) level.Goals.push_back(LevelGoal::FromJson(goal, db));
  // Comes last, after the optional marks and goals have been asked for.
  r.RejectUnknownFields();
  return level;
}

LevelFile LevelFile::Load(const std::filesystem::path& path, ContentDatabase& db) {
  const std::string file = path.string();
  const nlohmann::json json = Resources::LoadFile(path, file);
  LevelFile level = db.Transaction([&] { return Read(JsonReader(json, file), db); });
  // Only an empty name is replaced, by the file name without its extension: level_07.json becomes
  // level_07.
  if (level.Name.empty()) level.Name = path.stem().string();
  return level;
}

void LevelFile::RegisterContentCheck() {
  ContentCheck::AddCheck("levels", [](ContentDatabase& db) {
    for (const std::string& path : db.List("levels")) {
      const JsonReader r(db.Document(path), Resources::FileName(path));
      // The level itself is thrown away after the checks; reading it is what brings errors to
      // light.
      const LevelFile level = Read(r, db);
      // Levels without stages are skipped, as the term check opens the TutorialStages list, which
      // they may not have.
      if (!level.TutorialStages.empty()) CheckStageTerms(r, level, db);
    }
  });
}

// Centres the grid on the origin and shifts odd rows right and even rows left, so neighbouring
// rows lie two RowOffsets apart. With 3 columns, 2 rows, distances of 1 and a RowOffset of 0.25,
// cell (0, 0) is at x -1.25, z -0.5 and cell (0, 1) at x -0.75, z 0.5.
glm::vec3 LevelFile::ComputedSlotPosition(const FieldDesign& field, int x, int y) {
  const float width = static_cast<float>(field.Columns - 1) * field.HorizontalDistance;
  const float depth = static_cast<float>(field.Rows - 1) * field.VerticalDistance;
  const float offset = (y % 2 != 0) ? field.RowOffset : -field.RowOffset;
  return {static_cast<float>(x) * field.HorizontalDistance + offset - width * 0.5f, 0.f,
          static_cast<float>(y) * field.VerticalDistance - depth * 0.5f};
}

}  // namespace mf
