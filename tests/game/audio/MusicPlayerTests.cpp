/*
 * Steps MusicPlayer through its cycle of song and pause in simulated time, and compares its state
 * with the path and gain that reach the null backend. Make configures one-second linear fades and
 * a two-second pause, then runs one frame, so an enabled player with songs is already playing when
 * the test goes on. The tests add up song lengths and pauses to know which phase to expect.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/platform/Trace.hpp"
#include "game/audio/MusicPlayer.hpp"
#include "tests/game/audio/AudioFixture.hpp"

using namespace mf;

namespace {

struct MusicPlayerTest : ::testing::Test, test::AudioFixture {
  // The fixed seed makes the shuffle repeatable. A second call adds another player to the same
  // world and points player at it; the earlier one stays.
  MusicPlayer& Make(std::vector<MusicPlayer::Song> songs, bool enabled = true) {
    MusicPlayerSettings settings;
    settings.DelayBetweenPlaybacks = 2;
    settings.FadeIn = {1, Ease::Linear};
    settings.FadeOut = {1, Ease::Linear};
    GameObject& go = frames.world.Create("MusicPlayer");
    player = &go.AddComponent<MusicPlayer>();
    player->Configure(settings, music);
    player->SetSongs(std::move(songs));
    player->Seed(7);
    player->SetEnabled(enabled);
    Frame();
    return *player;
  }
  std::string Playing() const { return backend->MusicPath(); }

  MusicPlayer* player = nullptr;
};

std::vector<MusicPlayer::Song> Songs(int n, float length = 10) {
  std::vector<MusicPlayer::Song> songs;
  for (int i = 0; i < n; ++i) {
    const std::string name = fmt::format("s{}", i);
    songs.push_back({name, fmt::format("/songs/{}.ogg", name), length});
  }
  return songs;
}

}  // namespace

TEST_F(MusicPlayerTest, TheShuffledOrderRepeatsForeverWithAPauseBetweenSongs) {
  MusicPlayer& p = Make(Songs(3));
  const auto order = p.Order();
  ASSERT_EQ(order.size(), 3u);
  std::vector<std::string> heard;
  // Six songs go through the order of three twice, each taking 10 seconds of play and 2 of pause.
  for (int song = 0; song < 6; ++song) {
    ASSERT_TRUE(p.IsPlaying()) << song;
    heard.push_back(Playing());
    RunFor(10);
    EXPECT_TRUE(p.IsPausing()) << song;
    EXPECT_EQ(Playing(), "") << "the song stops at its end";
    RunFor(2);
  }
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], order[i % 3].Path) << i;
}

TEST_F(MusicPlayerTest, OneSongRepeatsAndEachPlayFadesInFromSilence) {
  MusicPlayer& p = Make(Songs(1, 6));
  for (int round = 0; round < 2; ++round) {
    EXPECT_LT(p.Volume(), 0.05f) << "round " << round;
    RunFor(0.5);
    EXPECT_NEAR(p.Volume(), 0.5f, 0.05f);
    RunFor(2);
    EXPECT_FLOAT_EQ(p.Volume(), 1.f);
    EXPECT_NEAR(backend->MusicGain(), 0.5f, 0.01f) << "the music group's -6 dB is applied to the stream";
    // 0.5 + 2 + 3.5 completes the six-second song and the last 2 are the pause, so the next round
    // begins at a fresh start.
    RunFor(3.5 + 2);
  }
  EXPECT_EQ(p.CurrentIndex(), 0);
  mixer->SetFloat("masterVolume", -80);
  RunFor(2);
  EXPECT_EQ(backend->MusicGain(), 0.f) << "the sound switch silences the music too";
}

TEST_F(MusicPlayerTest, NextSongCutsTheCurrentWaitOnce) {
  MusicPlayer& p = Make(Songs(3));
  const auto order = p.Order();
  RunFor(1);
  p.PlayNext();
  p.PlayNext();  // within the same frame: skips one song, not two
  Frame();
  EXPECT_TRUE(p.IsPausing()) << "the song is cut, the pause follows";
  // The index moves on as soon as the song is cut, so during the pause it already names the song
  // to come.
  EXPECT_EQ(p.CurrentIndex(), 1);
  p.PlayNext();
  Frame();
  EXPECT_TRUE(p.IsPlaying()) << "a cut pause starts the next song at once";
  EXPECT_EQ(Playing(), order[1].Path);
}

TEST_F(MusicPlayerTest, TheEnvelopeNeverHoldsANegativeTime) {
  struct Case {
    // A song shorter than its fades scales both by length / (in + out): 3.5 / 7 = 0.5 turns 3 and
    // 4 into 1.5 and 2, with no hold. Otherwise the hold is what remains, 100 - 3 - 4 = 93.
    float Length, In, Out, WantIn, WantHold, WantOut;
  } cases[] = {
      {100, 3, 4, 3, 93, 4},   // the usual song
      {7, 3, 4, 3, 0, 4},      // exactly its fades
      {3.5f, 3, 4, 1.5f, 0, 2},  // shorter than its fades: they shrink in proportion
      {5, 0, 0, 0, 5, 0},
      {0, 3, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float in, hold, out;
    MusicPlayer::Envelope(c.Length, c.In, c.Out, in, hold, out);
    EXPECT_FLOAT_EQ(in, c.WantIn) << c.Length;
    EXPECT_FLOAT_EQ(hold, c.WantHold) << c.Length;
    EXPECT_FLOAT_EQ(out, c.WantOut) << c.Length;
  }
}

TEST_F(MusicPlayerTest, AnEmptyPlaylistSaysSoAndADisabledPlayerSaysNothing) {
  {
    LogCapture log;
    Make({});
    RunFor(1);
    EXPECT_EQ(Playing(), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "music: the playlist holds no song; the game plays without music");
  }
  // The first player is still in the world, so an empty log also shows that it does not repeat its
  // message.
  LogCapture log;
  Make(Songs(2), false);
  RunFor(1);
  EXPECT_EQ(Playing(), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MusicPlayerTest, TheTraceShowsStartFadeOutStopAndTheInterruptions) {
  // The process id keeps test runs at the same time from writing to one file.
  const std::string path = fmt::format("/tmp/mintfall-music-{}.jsonl", getpid());
  ASSERT_EQ(Trace::Open(path), "");
  MusicPlayer& p = Make(Songs(2, 4));
  // The first song fades out at 3 seconds and stops at 4, the pause lasts until 6, and the second
  // song is then one second in. PlayNext cuts that song, and destroying the player cuts the pause
  // after it.
  RunFor(4 + 2 + 1);
  p.PlayNext();
  Frame();
  frames.world.Destroy(&p.Owner());
  // This frame lets the destruction take effect while the trace is still open.
  Frame();
  Trace::Close();
  std::vector<std::string> seen;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    // Other events may share the trace, so only music ones are kept, with their message appended
    // where there is one.
    if (e["event"] == "music") seen.push_back(e["action"].get<std::string>() + (e.contains("message") ? " " + e["message"].get<std::string>() : ""));
  }
  std::remove(path.c_str());
  const std::vector<std::string> expected = {"start", "fade_out", "stop", "start",
                                             "log Playback of current music is interrupted", "stop",
                                             "log Transition between songs was interrupted"};
  EXPECT_EQ(seen, expected);
}
