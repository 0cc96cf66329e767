// The grid: text notation, neighbour table, compatible-slot search, clickable slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/field/FieldNeighbours.hpp"
#include "game/field/FieldNotation.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldTest;

namespace {
// Lists the open neighbours in the table's own order. Entries marked Blocked, such as those beyond
// the grid's edge, are skipped without disturbing the rest, so expected lists can be compared
// element by element.
std::vector<GridCoords> Neighbours(int columns, int rows, GridCoords c) {
  std::vector<GridCoords> out;
  for (const NeighbourEntry& e : FieldNeighbours(columns, rows).Of(c))
    if (!e.Blocked) out.push_back(e.Coords);
  return out;
}
}  // namespace

TEST(FieldNotationTest, RoundTripsEveryKindOfCell) {
  // Text runs from the top row down while y counts from the bottom: the line starting with # is y
  // = 1, the indented one y = 0.
  const char* text = R"(
    #      I2   L3+I1   B
       _   .    4,4,8   W,2
  )";
  std::string error;
  auto picture = FieldNotation::Parse(text, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->Columns, 4);
  EXPECT_EQ(picture->Rows, 2);
  EXPECT_TRUE(picture->At({0, 1}).Void);
  EXPECT_EQ(picture->At({1, 1}).Ice, 2);
  EXPECT_EQ(picture->At({2, 1}).Lock, 3);
  EXPECT_EQ(picture->At({2, 1}).Ice, 1);
  EXPECT_TRUE(picture->At({3, 1}).Barrel);
  // An underscore is a cell with an empty stack, a dot an open cell with no stack at all; the two
  // must not be confused.
  EXPECT_TRUE(picture->At({0, 0}).HasStack);
  EXPECT_TRUE(picture->At({0, 0}).Coins.empty());
  EXPECT_FALSE(picture->At({1, 0}).HasStack);
  EXPECT_EQ(picture->At({2, 0}).Coins, (std::vector<std::string>{"4", "4", "8"})) << "bottom first";
  // Writing and parsing again must give an equal picture, so anything Write drops would show here.
  EXPECT_EQ(FieldNotation::Parse(FieldNotation::Write(*picture)), picture);
  // A slash and a line break both end a row, and indentation carries no meaning.
  EXPECT_EQ(FieldNotation::Normalize("1 2 / 3 4"), FieldNotation::Normalize("1 2\n  3 4"));
}

TEST(FieldNotationTest, BadPicturesSayWhere) {
  struct Case {
    const char* Text;
    const char* Fragment;
  };
  // Rows are named by y, not by line: in the second text the short line is the last, hence row 0.
  // In "1 ,2" the blank splits the stack, leaving a cell ",2" at column 1 whose first id is empty.
  // I0 fails because ice needs a stage, and 4,I2 because a stack holds coins only.
  for (const Case& c : {Case{"", "at least one row"}, Case{"1 2\n3", "row 0: expected 2 cells, found 1"},
                        Case{"1 ,2", "row 0, column 1"}, Case{"I0", "row 0, column 0 'I0'"}, Case{"L3+Z", "obstacles"},
                        Case{"4,I2", "coin ids"}}) {
    std::string error;
    EXPECT_FALSE(FieldNotation::Parse(c.Text, &error)) << c.Text;
    EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.Text << " -> " << error;
  }
}

// The order is left, below, above, right, then two diagonals. Odd rows give (x + 1, y - 1) before
// (x + 1, y + 1); even rows give (x - 1, y + 1) before (x - 1, y - 1). Searches walk the table in
// this order, so changing it changes the order of their results too.
TEST(FieldNeighboursTest, OffsetRowTableInItsOrder) {
  struct Case {
    int Columns, Rows;
    GridCoords At;
    std::vector<GridCoords> Expected;
  };
  const Case cases[] = {
      {1, 1, {0, 0}, {}},
      {3, 3, {0, 1}, {{0, 0}, {0, 2}, {1, 1}, {1, 0}, {1, 2}}},  // odd row: diagonals at x, x + 1
      {3, 3, {0, 2}, {{0, 1}, {1, 2}}},                          // even top row at the left edge
      {3, 3, {1, 1}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {2, 2}}},
      {3, 3, {1, 2}, {{0, 2}, {1, 1}, {2, 2}, {0, 1}}},  // even row: diagonals at x - 1, x
      {3, 4, {1, 2}, {{0, 2}, {1, 1}, {1, 3}, {2, 2}, {0, 3}, {0, 1}}},
      {3, 4, {2, 1}, {{1, 1}, {2, 0}, {2, 2}}},  // odd row at the right edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(Neighbours(c.Columns, c.Rows, c.At), c.Expected)
        << c.Columns << "x" << c.Rows << " at (" << c.At.x << ", " << c.At.y << ")";
}

TEST_F(FieldTest, SearchFindsConnectedMatchesDepthFirstInTableOrder) {
  Make(R"(
    4     4     8
       4     1     4
    4     4     4
  )");
  PlayingField::VisitedSet visited = field->NewVisitedSet();
  // The caller marks the start itself. Left unmarked, it would be found again through its first
  // matching neighbour.
  visited[field->CellIndex({1, 1})] = 1;
  std::vector<GridCoords> found;
  field->CompatibleSlotsRecursively(found, visited, {1, 1}, 1);
  EXPECT_TRUE(found.empty()) << "no neighbour shows a 1";

  // A fresh set is needed because the marks of one search would block the next.
  visited = field->NewVisitedSet();
  visited[field->CellIndex({0, 0})] = 1;
  found.clear();
  field->CompatibleSlotsRecursively(found, visited, {0, 0}, 4);
  // From (0,0) up to (0,1), on through (0,2) to (1,2); back at (0,1) down-right to (1,0),
  // then (2,0) and (2,1) above it.
  EXPECT_EQ(found, (std::vector<GridCoords>{{0, 1}, {0, 2}, {1, 2}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST_F(FieldTest, BlockedSlotsAndUniqueTopsCutConnections) {
  // In one row the middle cell is the only link between the two 4s, so each token is tested alone.
  // The plain 2 stands for a mere difference of denomination.
  for (const char* between : {"L3", "I1", "B", "#", "4,W", "C", "2"}) {
    Make(std::string("4 ") + between + " 4");
    EXPECT_TRUE(field->GetClickableSlots().empty()) << "through " << between;
  }
  Make("4 4,W 4,4");
  EXPECT_TRUE(field->GetClickableSlots().empty()) << "a breakable top never joins, whatever lies beneath";
}

TEST_F(FieldTest, ClickableSlotsInOrderOfFirstInsertion) {
  // Starts are taken by x, then y. (1,0) leads to (1,1), back to (1,0) and on to (2,0); (1,2)
  // leads to (2,2) and back. The 2 at (0,2) and the 1 at (2,1) touch no equal top and are missing.
  Make(R"(
    2     8     8
       4     2     1
    4     2     2
  )");
  // The start slot is found again through its neighbour: (0,0)'s search yields (0,1), (0,0).
  const std::vector<GridCoords> expected = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 2}, {1, 2}};
  EXPECT_EQ(field->GetClickableCoords(), expected);
  std::vector<FieldSlot*> slots = field->GetClickableSlots();
  ASSERT_EQ(slots.size(), expected.size());
  EXPECT_EQ(slots.front()->Coords(), GridCoords(0, 1));
  EXPECT_TRUE(field->HasClickableSlot());

  Make("4");
  EXPECT_TRUE(field->GetClickableSlots().empty()) << "a 1 x 1 grid has no neighbour";
  EXPECT_FALSE(field->HasClickableSlot());
}

// The clickable list is computed without repeating searches from slots already found; it
// must equal the plain definition (one search per start slot, union in insertion order).
TEST_F(FieldTest, ClickableSlotsMatchThePlainDefinitionOnRandomFields) {
  // The top coin decides what a stack shows: 1,2 joins as a 2 and 2,1 as a 1. The 14 given to
  // RandomInt below is the number of tokens and must follow any change here.
  const char* tokens[] = {"1", "2", "4", "1,2", "2,1", "W", "4,C", "C", "L2", "I1", "B", "#", "_", "2,2"};
  for (int round = 0; round < 60; ++round) {
    const int columns = 2 + Random::RandomInt(0, 5);
    const int rows = 2 + Random::RandomInt(0, 5);
    std::string text;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) text += std::string(tokens[Random::RandomInt(0, 14)]) + " ";
      text += "\n";
    }
    Make(text);
    std::vector<GridCoords> plain;
    // Remembers which coordinates are already listed, so each slot keeps the place of its first
    // appearance.
    std::set<std::pair<int, int>> seen;
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) {
        Coin* top = field->TopCoin({x, y});
        if (!top || top->Data()->Type() != CoinType::Mergeable) continue;
        // The start is deliberately left unmarked here, so it can enter the list through a
        // neighbour, as in the test above.
        PlayingField::VisitedSet visited = field->NewVisitedSet();
        std::vector<GridCoords> found;
        field->CompatibleSlotsRecursively(found, visited, {x, y}, top->Data()->Denomination());
        for (GridCoords f : found)
          if (seen.insert({f.x, f.y}).second) plain.push_back(f);
      }
    // The field's text is printed on failure and can be pasted into Make to replay that one field.
    ASSERT_EQ(field->GetClickableCoords(), plain) << text;
    ASSERT_EQ(field->HasClickableSlot(), !plain.empty()) << text;
  }
}

TEST_F(FieldTest, QueriesOfOtherParts) {
  Make(R"(
    W     4     L2
       4,W   8     B
    #     I1    4
  )");
  EXPECT_TRUE(field->IsMergeableSlot(*field->SlotAt({1, 2})));
  EXPECT_FALSE(field->IsMergeableSlot(*field->SlotAt({0, 2}))) << "breakable top";
  EXPECT_FALSE(field->IsMergeableSlot(*field->SlotAt({2, 2}))) << "locked";

  std::vector<FieldSlot*> breakable = field->GetSlotsWithBreakableCoins();
  ASSERT_EQ(breakable.size(), 2u);
  EXPECT_EQ(breakable[0]->Coords(), GridCoords(0, 1)) << "in the stacks' insertion order (x, then y)";
  EXPECT_EQ(breakable[1]->Coords(), GridCoords(0, 2));

  // The candidates are handed in and simply filtered by nearness. Neither the 8 nor the 4 touches
  // an equal top, so a real search of this field would offer neither.
  std::vector<FieldSlot*> clickable = {field->SlotAt({1, 1}), field->SlotAt({1, 2})};
  std::vector<FieldSlot*> near = field->GetSlotsNearBreakableCoins(*field->SlotAt({0, 1}), clickable);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0]->Coords(), GridCoords(1, 1));
  EXPECT_EQ(near[1]->Coords(), GridCoords(1, 2)) << "odd row: (x + 1, y + 1) is a neighbour";

  // Nine cells less the void, the iced one, the locked one and the excepted (1, 2) leave five.
  std::vector<FieldSlot*> open = field->AllClickableSlotsButOne(field->SlotAt({1, 2}));
  EXPECT_EQ(open.size(), 5u) << "not void, iced, locked or the excepted one; barrels count";

  EXPECT_FALSE(field->NextCoinPosition({1, 0})) << "the iced slot has no stack";
  Make("4,4,4");
  // With three coins in place, the answer is where a fourth would rest, measured from the slot.
  auto next = field->NextCoinPosition({0, 0});
  ASSERT_TRUE(next);
  EXPECT_NEAR(next->y - field->SlotAt({0, 0})->GetTransform().Position().y, 0.4f, 1e-5f);
}
