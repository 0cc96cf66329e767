// The game killed at every durable write of a three-win run (strace turns the N-th fdatasync
// into SIGKILL). After each kill the store must be what the next launch can trust: every win
// it holds comes with its reward, and no reward without its win.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/LogCapture.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int CoinsPerWin = 50;

// Exit status of the run, 128 + signal when killed.
int RunKilledAtSync(int sync, const std::string& saveDir) {
  // LeakSanitizer cannot work under a tracer; the leak checks run in the other tests.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null "
                              "--inject=fdatasync:signal=SIGKILL:when=" +
                              std::to_string(sync) + " " MINTFALL_BIN
                              " --headless --autoplay greedy --wins 3 --seed 1 --save-dir '" + saveDir +
                              "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(SaveFaultTest, KilledAtEverySyncOfThreeWinsTheStoreStaysWhole) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  char pattern[] = "/tmp/mintfall-kill-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  int kills = 0;
  bool finished = false;
  for (int sync = 1; sync <= 60 && !finished; ++sync) {
    SCOPED_TRACE("killed at sync " + std::to_string(sync));
    const std::string dir = root + "/" + std::to_string(sync);
    const int status = RunKilledAtSync(sync, dir);
    ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "status " << status;
    finished = status == 0;
    kills += finished ? 0 : 1;

    mf::LogCapture log;
    auto store = mf::PreferenceStore::Open(dir);
    EXPECT_TRUE(log.Lines().empty()) << "a killed run leaves a healthy store: " << log.Lines()[0].Text;
    const int level = store->GetInt("Level", 0), coins = store->GetInt("Coins", 0);
    EXPECT_EQ(coins, level * CoinsPerWin) << "level " << level;
    EXPECT_LE(level, 3);
    if (finished) EXPECT_EQ(level, 3);
  }
  EXPECT_TRUE(finished) << "the run without a kill wins three levels";
  EXPECT_GE(kills, 3) << "at least one durable write per win";
  fs::remove_all(root);
}
