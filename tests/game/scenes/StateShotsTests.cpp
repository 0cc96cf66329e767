// When the screenshots of the game's screens are taken, and what holds the bot meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/LogCapture.hpp"
#include "game/autoplay/StateShots.hpp"

using namespace mf;

namespace {
// Takes the place of the file writer and notes each path with the time it was asked for. The test
// sets Now itself, before each call to Frame.
struct Recorder {
  std::vector<std::pair<std::string, double>> Written;
  double Now = 0;
  // The returned function captures this, so the recorder must stay alive and in place for as long
  // as the function may be called. It reports success each time.
  StateShots::Writer Writer() {
    return [this](const std::string& path, std::string&) {
      Written.emplace_back(path, Now);
      return true;
    };
  }
};
}  // namespace

TEST(StateShotsTest, RequestsAreStateEqualsFile) {
  struct Case {
    const char* Request;
    const char* Problem;  // "" when accepted
  };
  // All cases go to the same StateShots, so their order matters: a name counts as given twice only
  // because an earlier row was accepted. Tutorial1 and Tutorial1.2 are separate names and do not
  // clash.
  const Case cases[] = {
      {"Start=/tmp/a.png", ""},
      {"Finish=b.png", ""},
      {"Start=/tmp/again.png", "Start is given twice"},
      {"LoadingScreen=c.png", "'LoadingScreen=c.png' is not STATE=FILE"},
      {"Lose", "'Lose' is not STATE=FILE"},
      {"Lose=", "'Lose=' is not STATE=FILE"},
      {"=d.png", "'=d.png' is not STATE=FILE"},
      {"Tutorial1=t.png", ""},
      {"Tutorial1.2=t2.png", ""},
      {"Tutorial1=again.png", "Tutorial1 is given twice"},
      {"Tutorial=e.png", "'Tutorial=e.png' is not STATE=FILE"},
  };
  StateShots shots;
  for (const Case& c : cases) {
    const std::string problem = shots.Add(c.Request);
    // An accepted request must return exactly "". A refusal only has to begin with the expected
    // text, and since "" is a prefix of any text, the two cases need separate checks.
    if (std::string(c.Problem).empty())
      EXPECT_EQ(problem, "") << c.Request;
    else
      EXPECT_EQ(problem.rfind(c.Problem, 0), 0u) << c.Request << ": " << problem;
  }
}

TEST(StateShotsTest, EachShotIsTakenOnceTheStateHasLastedASecond) {
  StateShots shots;
  ASSERT_EQ(shots.Add("Start=start.png"), "");
  ASSERT_EQ(shots.Add("Finish=win.png"), "");
  Recorder rec;
  shots.SetWriter(rec.Writer());
  // 60 frames a second through: Start left after 0.5 s, play, Finish for 1.5 s, Start again.
  const std::pair<UIState, double> timeline[] = {{UIState::Start, 0.5},
                                                 {UIState::LoadingScreen, 0.4},
                                                 {UIState::ActionPhase, 3.0},
                                                 {UIState::Finish, 1.5},
                                                 {UIState::Start, 2.0}};
  bool heldOnFinish = false;
  // The stays last 30, 24, 180, 90 and 120 frames, and the clock runs on through all of them
  // without a reset.
  for (auto [state, seconds] : timeline)
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      rec.Now += 1.0 / 60;
      // Frame 30 is about half a second into Finish, before the shot is due, so the bot must still
      // be held.
      if (state == UIState::Finish && frame == 30) heldOnFinish = shots.Waiting(UIState::Finish);
      shots.Frame(state, rec.Now);
    }
  ASSERT_EQ(rec.Written.size(), 2u);
  EXPECT_EQ(rec.Written[0].first, "win.png");
  // Finish begins at 0.5 + 0.4 + 3.0 = 3.9 s, so its shot is due at 4.9 s, give or take one and a
  // half frames.
  EXPECT_NEAR(rec.Written[0].second, 0.5 + 0.4 + 3.0 + 1.0, 1.5 / 60);
  EXPECT_EQ(rec.Written[1].first, "start.png") << "the start screen left too soon is taken at its next stay";
  // The second stay begins at 5.4 s and the shot comes at 6.4 s: the half second of the first stay
  // is not carried over.
  EXPECT_NEAR(rec.Written[1].second, 0.5 + 0.4 + 3.0 + 1.5 + 1.0, 1.5 / 60);
  EXPECT_TRUE(heldOnFinish);
  EXPECT_FALSE(shots.Waiting(UIState::Finish));
  EXPECT_TRUE(shots.AllWritten());
  EXPECT_FALSE(shots.Failed());
}

TEST(StateShotsTest, AFailedWriteIsReportedOnceAndNotRetried) {
  StateShots shots;
  ASSERT_EQ(shots.Add("Lose=/nonexistent/dir/lose.png"), "");
  int attempts = 0;
  shots.SetWriter([&](const std::string&, std::string& error) {
    ++attempts;
    error = "cannot write /nonexistent/dir/lose.png";
    return false;
  });
  LogCapture log;
  // Three seconds in Lose: the attempt falls due after about one, which leaves some two seconds in
  // which a retry would show up in the count.
  for (int frame = 1; frame <= 180; ++frame) shots.Frame(UIState::Lose, frame / 60.0);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(shots.Failed());
  EXPECT_FALSE(shots.Waiting(UIState::Lose)) << "the bot goes on";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].Text.find("/nonexistent/dir/lose.png"), std::string::npos);
}
