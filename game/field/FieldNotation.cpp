/*
 * Turns text pictures of a field into FieldPicture values and back. Parsing cuts the text into
 * rows, the rows into tokens and each token into a cell, flipping the row order on the way because
 * the text has its top row first. Writing formats the cells, then pads them to one common width.
 * Normalize chains the two, and no state is kept between calls.
 */
#include "game/field/FieldNotation.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace mf {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '|'; }

// The views point into the caller's text, so that text must outlive the result. A run of blanks
// counts as one separator, and a blank line gives an empty list.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// "I2", "L15" or "B": the obstacle forms, which no coin id may take.
bool ParseObstacle(std::string_view part, CellPicture& cell) {
  if (part == "B") {
    cell.Barrel = true;
    return true;
  }
  if (part.size() < 2 || (part[0] != 'I' && part[0] != 'L')) return false;
  int value = 0;
  for (char c : part.substr(1)) {
    // The limit is tested before the next digit goes in, so value never exceeds 100000 * 10 + 9
    // and the int cannot overflow.
    if (!std::isdigit(static_cast<unsigned char>(c)) || value > 100000) return false;
    value = value * 10 + (c - '0');
  }
  // Zero is refused because 0 means "no ice" or "no lock" in CellPicture.
  if (value <= 0) return false;
  (part[0] == 'I' ? cell.Ice : cell.Lock) = value;
  return true;
}

// I or L followed by digits, or B: never a coin id (I0 is a bad obstacle, not a coin).
bool IsObstacleForm(std::string_view part) {
  if (part == "B") return true;
  if (part.size() < 2 || (part[0] != 'I' && part[0] != 'L')) return false;
  return std::all_of(part.begin() + 1, part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool ValidId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::optional<CellPicture> ParseCell(std::string_view token, std::string& why) {
  CellPicture cell;
  if (token == "#") {
    cell.Void = true;
    return cell;
  }
  if (token == "_") {
    cell.HasStack = true;
    return cell;
  }
  if (token == ".") return cell;
  // The first part alone picks the branch: "L3+4" is read as obstacles and fails on "4", and does
  // not fall through to the coin ids. Without a '+', find gives npos and substr takes the whole
  // token.
  if (IsObstacleForm(token.substr(0, token.find('+')))) {
    size_t start = 0;
    // The <= lets a trailing '+' produce one last empty part, so "I2+" is rejected. The coin loop
    // below treats "4," the same way.
    while (start <= token.size()) {
      size_t end = token.find('+', start);
      if (end == std::string_view::npos) end = token.size();
      if (!ParseObstacle(token.substr(start, end - start), cell)) {
        why = "expected obstacles such as I2, L5, B joined by '+' (health at least 1)";
        return std::nullopt;
      }
      start = end + 1;
    }
    return cell;
  }
  cell.HasStack = true;
  size_t start = 0;
  while (start <= token.size()) {
    size_t end = token.find(',', start);
    if (end == std::string_view::npos) end = token.size();
    std::string_view id = token.substr(start, end - start);
    if (!ValidId(id) || IsObstacleForm(id)) {
      why = "expected coin ids separated by ',' (bottom first)";
      return std::nullopt;
    }
    cell.Coins.emplace_back(id);
    start = end + 1;
  }
  return cell;
}

// Obstacles come out in a fixed order, so "I2+L3" is written as "L3+I2". They also take precedence
// over a stack, which parsed obstacle cells never have.
std::string WriteCell(const CellPicture& cell) {
  if (cell.Void) return "#";
  std::string out;
  auto add = [&](char kind, int value) {
    if (!out.empty()) out += '+';
    out += kind;
    if (value > 0) out += std::to_string(value);
  };
  if (cell.Lock > 0) add('L', cell.Lock);
  if (cell.Ice > 0) add('I', cell.Ice);
  if (cell.Barrel) add('B', 0);
  if (!out.empty()) return out;
  if (!cell.HasStack) return ".";
  if (cell.Coins.empty()) return "_";
  for (size_t i = 0; i < cell.Coins.size(); ++i) {
    if (i) out += ',';
    out += cell.Coins[i];
  }
  return out;
}

}  // namespace

std::optional<FieldPicture> FieldNotation::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<FieldPicture> {
    if (error) *error = message;
    return std::nullopt;
  };
  std::vector<std::vector<std::string_view>> lines;  // top row first
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\n/", pos);
    if (end == std::string_view::npos) end = text.size();
    auto cells = SplitCells(text.substr(pos, end - pos));
    // Blank lines are dropped here, so they neither count as rows nor shift the row numbers.
    if (!cells.empty()) lines.push_back(std::move(cells));
    pos = end + 1;
  }
  if (lines.empty()) return fail("field picture: expected at least one row of cells");
  const size_t columns = lines.front().size();
  FieldPicture picture;
  picture.Columns = static_cast<int>(columns);
  picture.Rows = static_cast<int>(lines.size());
  picture.Cells.resize(columns * lines.size());
  for (size_t line = 0; line < lines.size(); ++line) {
    const int y = picture.Rows - 1 - static_cast<int>(line);
    if (lines[line].size() != columns)
      return fail("field picture: row " + std::to_string(y) + ": expected " + std::to_string(columns) +
                  " cells, found " + std::to_string(lines[line].size()));
    for (size_t x = 0; x < columns; ++x) {
      std::string why;
      auto cell = ParseCell(lines[line][x], why);
      if (!cell)
        return fail("field picture: row " + std::to_string(y) + ", column " + std::to_string(x) + " '" +
                    std::string(lines[line][x]) + "': " + why);
      picture.At({static_cast<int>(x), y}) = std::move(*cell);
    }
  }
  return picture;
}

std::string FieldNotation::Write(const FieldPicture& picture) {
  std::vector<std::string> cells(picture.Cells.size());
  size_t width = 1;
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = WriteCell(picture.Cells[i]);
    width = std::max(width, cells[i].size());
  }
  std::ostringstream out;
  for (int y = picture.Rows - 1; y >= 0; --y) {
    // A cell takes width + 1 characters, so odd rows are indented by about half of that: 2 spaces
    // when the width is 3.
    std::string line = (y % 2 != 0) ? std::string((width + 1) / 2, ' ') : std::string();
    for (int x = 0; x < picture.Columns; ++x) {
      std::string cell = cells[static_cast<size_t>(x * picture.Rows + y)];
      // The last cell of a row stays unpadded, which keeps trailing spaces out of the result.
      if (x + 1 < picture.Columns) cell.resize(width + 1, ' ');
      line += cell;
    }
    out << line << '\n';
  }
  return out.str();
}

std::string FieldNotation::Normalize(std::string_view text) {
  std::string error;
  auto picture = Parse(text, &error);
  // Bad text gives a readable message in place of a picture, so a failed comparison shows the
  // reason.
  return picture ? Write(*picture) : "invalid picture: " + error;
}

}  // namespace mf
