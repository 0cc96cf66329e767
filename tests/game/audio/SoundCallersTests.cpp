// Every sound record the game's settings carry is played by some code, or is written down in
// docs/audio.md as one that nothing plays: a sound forgotten on the way fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "engine/platform/ContentError.hpp"
#include "game/audio/AudioContentCheck.hpp"
#include "game/content/ContentCheck.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = MINTFALL_SOURCE_DIR;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sound accessors of the settings records: `const SoundProfile* Name() const`.
std::set<std::string> SoundRecords() {
  std::set<std::string> names;
  const std::regex accessor(R"(const SoundProfile\* (\w+)\(\) const)");
  for (const auto& entry : fs::directory_iterator(kRoot / "game/content")) {
    const std::string text = Read(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), accessor), end; it != end; ++it) names.insert((*it)[1]);
  }
  return names;
}

// Lines of the game's code (outside the records themselves) that hand a record to a play.
std::string PlayCalls() {
  std::string calls;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
    if (!entry.is_regular_file() || entry.path().parent_path().filename() == "content") continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.find("PlaySound(") != std::string::npos || line.find(".Play(") != std::string::npos ||
          line.find("SoundProfile(") != std::string::npos)
        calls += line + "\n";
  }
  return calls;
}

}  // namespace

TEST(SoundCallers, EveryRecordIsPlayedOrListedAsUnplayed) {
  const std::set<std::string> records = SoundRecords();
  ASSERT_GE(records.size(), 15u) << "the records were not found";
  const std::string calls = PlayCalls();
  const std::string docs = Read(kRoot / "docs/audio.md");
  const size_t unplayed = docs.find("## Sounds nothing plays");
  ASSERT_NE(unplayed, std::string::npos) << "docs/audio.md lists the sounds nothing plays";
  const std::string list = docs.substr(unplayed, docs.find("\n## ", unplayed + 1) - unplayed);
  for (const std::string& name : records) {
    const bool played = calls.find(name + "()") != std::string::npos;
    const bool listed = list.find("`" + name + "`") != std::string::npos;
    EXPECT_TRUE(played || listed) << name << " is neither played nor listed as unplayed in docs/audio.md";
    EXPECT_FALSE(played && listed) << name << " is played but listed as unplayed in docs/audio.md";
  }
  // The screens' and buttons' own profiles are set from records and played.
  for (const char* field : {"_incrementCoinsCounterSoundProfile", "_tapSoundProfile"})
    EXPECT_NE(calls.find(field), std::string::npos) << field << " is never played";
}

TEST(AudioContentCheckTest, ADamagedClipOrSongFailsNamingIt) {
  mf::AudioContentCheck::Register();
  struct Case {
    const char* File;
    size_t Keep;  // bytes kept of the shipped file
    const char* Expected;
  } cases[] = {
      {"audio/tap_2.wav", 10, "tap_2.wav: /: a readable sound clip"},
      {"audio/song_twilight.ogg", 20000, "song_twilight.ogg: /: an undamaged OGG Vorbis song (the song is damaged"},
  };
  for (const Case& c : cases) {
    const fs::path copy = fs::path(::testing::TempDir()) / "mintfall-audio-check";
    fs::remove_all(copy);
    fs::copy(kRoot / "assets", copy, fs::copy_options::recursive);
    const std::string bytes = Read(kRoot / "assets" / c.File).substr(0, c.Keep);
    std::ofstream(copy / c.File, std::ios::binary) << bytes;
    try {
      mf::ContentCheck::Run(copy.string());
      ADD_FAILURE() << c.File << " passed the check";
    } catch (const mf::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
    }
    fs::remove_all(copy);
  }
  mf::ContentCheck::Run((kRoot / "assets").string());  // the shipped content passes
}
