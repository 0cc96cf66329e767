// The neighbour table, the compatible-slot search and the clickable slots.
#include <gtest/gtest.h>

#include "game/rules/FieldQueries.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::AddRulesKinds;
using test::DesignCells;
using test::MakeState;

// Stack tokens are ignored here and only obstacles and the grid's size are read, so a "." may
// stand for a stack that MakeState places later from its own picture.
std::shared_ptr<FieldSetup> Design(const std::vector<std::string>& picture) {
  auto setup = std::make_shared<FieldSetup>();
  AddRulesKinds(*setup);
  DesignCells(*setup, picture);
  return setup;
}

std::vector<GridCoords> NeighboursOf(const FieldSetup& setup, GridCoords c) {
  std::vector<GridCoords> out;
  // Negative entries are directions that leave the grid; the rest keep the table's order, which
  // the tests compare too.
  for (int n : setup.Neighbours[static_cast<size_t>(setup.Index(c))])
    if (n >= 0) out.push_back(setup.CoordsOf(n));
  return out;
}

TEST(GridRules, NeighboursFollowTheOffsetRowTable) {
  auto one = Design({"."});
  EXPECT_TRUE(NeighboursOf(*one, {0, 0}).empty());
  auto three = Design({". . .", ". . .", ". . ."});
  // Row 1 is odd, so its diagonals go to column x + 1; on the even rows below they go to x - 1,
  // which (0,2) lacks.
  EXPECT_EQ(NeighboursOf(*three, {0, 1}), (std::vector<GridCoords>{{0, 0}, {0, 2}, {1, 1}, {1, 0}, {1, 2}}));
  EXPECT_EQ(NeighboursOf(*three, {0, 2}), (std::vector<GridCoords>{{0, 1}, {1, 2}}));
  EXPECT_EQ(NeighboursOf(*three, {2, 0}), (std::vector<GridCoords>{{1, 0}, {2, 1}, {1, 1}}));
}

TEST(GridRules, BlockedSlotsAndUniqueTopsCutTheSearch) {
  // Two 4s on the bottom row with something between them.
  for (const char* between : {"#", "I1", "L3", "B", "4,W", "4,C", "8"}) {
    SCOPED_TRACE(between);
    auto setup = Design({". . .", std::string("4 ") + between + " 4"});
    // The between token is needed in both pictures: Design makes the obstacle, MakeState the
    // stack. The top row's coins all differ, so no way round exists.
    FieldState state = MakeState(setup, {"2 32 16", std::string("4 ") + between + " 4"});
    EXPECT_EQ(FieldQueries::CoinsGatheredByTap(state, {0, 0}), 0);
    EXPECT_TRUE(FieldQueries::GetClickableCoords(state).empty());
    EXPECT_FALSE(FieldQueries::HasClickableSlot(state));
  }
}

TEST(GridRules, ClickableSlotsAreTheConnectedGroupsInDiscoveryOrder) {
  auto setup = Design({". . .", ". . .", ". . ."});
  // The 16s at (1,0) and (2,1) stay apart, since (2,1) reaches down only to columns 2 and 3.
  FieldState state = MakeState(setup, {"8 2 8", "4 2 16", "4 16 2"});
  // (0,0)-(0,1) share 4; (1,1)-(1,2) share 2 and (2,0) joins through the odd row's diagonal.
  EXPECT_EQ(FieldQueries::GetClickableCoords(state),
            (std::vector<GridCoords>{{0, 1}, {0, 0}, {1, 2}, {1, 1}, {2, 0}}));
  // One 2 each from (1,2) and (2,0); the tapped slot's own coin is not counted.
  EXPECT_EQ(FieldQueries::CoinsGatheredByTap(state, {1, 1}), 2);
  EXPECT_EQ(FieldQueries::CoinsGatheredByTap(state, {2, 2}), 0);  // an 8 beside no other 8
}

TEST(GridRules, AMergeOnlyLooksAtTheTopCoins) {
  auto setup = Design({". ."});
  FieldState state = MakeState(setup, {"8,8,4,8,8 8"});
  EXPECT_EQ(FieldQueries::CoinsGatheredByTap(state, {1, 0}), 2);  // the upper two 8s, not the one under the 4
  // The lone 8 of (1,0) comes over; the two already on top here are left out.
  EXPECT_EQ(FieldQueries::CoinsGatheredByTap(state, {0, 0}), 1);
}

}  // namespace
}  // namespace mf
