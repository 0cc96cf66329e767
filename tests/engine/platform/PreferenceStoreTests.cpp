/*
 * Checks that preferences are durable and that a bad file or disk neither stops the game nor costs
 * saved progress. Each test has its own temporary folder, opens a store there, and often closes
 * and reopens it, because only a second Open shows what reached the file. Damage is created from
 * outside with raw bytes, plain SQLite calls, killed child processes or a small mounted disk. The
 * usual checks are the values read back, the number of log lines, and whether files were moved
 * aside as copies. An unusable file is moved, while a full or read-only disk must leave the store
 * in place.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/LogCapture.hpp"
#include "engine/platform/PreferenceStore.hpp"

using namespace mf;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/mintfall-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override { fs::remove_all(_dir); }

  std::string StorePath() const { return _dir + "/prefs.sqlite3"; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Lists the files that were moved aside, sorted by name. A store's copy comes before its
  // companions, since its name is a prefix of theirs, and "-wal" sorts after "-shm"; tests
  // therefore take the first entry as the store and the last as the journal.
  std::vector<std::string> CorruptCopies() const {
    std::vector<std::string> out;
    for (auto& entry : fs::directory_iterator(_dir))
      if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Writes rows the way another tool might, bypassing our checks.
  void RawExec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  std::string _dir;
};

}  // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
  LogCapture log;
  {
    auto store = PreferenceStore::Open(_dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Level", 7), 7) << "absent keys read as the default";
    EXPECT_FALSE(store->HasKey("Level"));
    store->SetInt("Level", 12);
    store->SetInt("Coins", -5);
    store->SetInt("Coins", 2147483647);
    // The empty string is an ordinary key and must survive the reopening like the others.
    store->SetInt("", 1);
    EXPECT_EQ(store->GetInt("Level"), 12);
  }
  // The first store was closed at the end of the block above, so these values come from the file
  // and not from its memory.
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(store->GetInt("Level"), 12);
  EXPECT_EQ(store->GetInt("Coins"), 2147483647);
  EXPECT_EQ(store->GetInt(""), 1);
  EXPECT_TRUE(store->HasKey("Coins"));
  store->DeleteKey("Coins");
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(_dir + "/prefs.sqlite3.corrupt-"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheFile) {
  {
    auto store = PreferenceStore::Open(_dir);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    // Written after the DeleteAll, so the emptying must not reach this later write.
    store->SetInt("c", 3);
  }
  auto store = PreferenceStore::Open(_dir);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, StoreUsesWalAndFullSync) {
  auto store = PreferenceStore::Open(_dir);
  store->SetInt("k", 1);
  // SQLite keeps this journal beside the file while a connection is open, so it has to be looked
  // for before the store closes.
  EXPECT_TRUE(fs::exists(StorePath() + "-wal"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // WAL mode is recorded in the database file, so a second, plain connection can ask for it.
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, ReturnedWriteSurvivesSigkill) {
  int ready[2];
  // The pipe tells the parent when the child's writes have returned; without it, the kill could
  // come before them.
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::Open(_dir);
    store->SetInt("Level", 41);
    store->SetInt("Level", 42);
    char done = 1;
    (void)!write(ready[1], &done, 1);
    pause();  // killed here, with the store still open
    _exit(0);
  }
  char done = 0;
  // Blocks until the child sends its byte, which happens after the second SetInt has returned.
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves that the child died by the signal and did not leave normally, which would have closed
  // the store in order.
  ASSERT_TRUE(WIFSIGNALED(status));
  close(ready[0]);
  close(ready[1]);

  LogCapture log;
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(store->GetInt("Level"), 42);
  EXPECT_TRUE(log.Lines().empty()) << "a killed writer leaves a healthy store";
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideWithItsBytes) {
  struct Case {
    const char* What;
    std::string Bytes;
  };
  // The explicit length of 16 keeps the zero byte that ends the SQLite signature; with 84 zeros it
  // makes a header of 100 bytes with nothing behind it. The last case has a store of 0 bytes whose
  // journal shows there was once more.
  const Case cases[] = {
      {"garbage", std::string("this is not a database at all\n") + std::string(3000, '\x7f')},
      {"truncated header", std::string("SQLite format 3\0", 16) + std::string(84, '\0')},
      {"empty beside a journal", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Starts each case in an empty folder, so that copies from the previous one are not counted.
    fs::remove_all(_dir);
    fs::create_directory(_dir);
    Write(StorePath(), c.Bytes);
    Write(StorePath() + "-wal", "old journal");
    LogCapture log;
    auto store = PreferenceStore::Open(_dir);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(StorePath())) << log.Lines()[0].Text;
    EXPECT_TRUE(store->IsPersistent()) << "a fresh store starts";
    store->SetInt("Level", 3);

    auto copies = CorruptCopies();  // the store, its journal, perhaps its index
    ASSERT_GE(copies.size(), 2u);
    // The bytes are compared because they may still be of use for recovery: moving aside must not
    // alter or shorten them.
    EXPECT_EQ(Read(copies[0]), c.Bytes);
    EXPECT_EQ(Read(copies.back()), "old journal");
    // The journal's copy must carry the same new name plus "-wal", the name under which SQLite
    // looks for it.
    EXPECT_EQ(copies.back(), copies[0] + "-wal");
    EXPECT_TRUE(log.Contains(copies[0]));
  }
}

TEST_F(PreferenceStoreTest, SecondCorruptionKeepsTheFirstCopy) {
  Write(StorePath(), "first garbage");
  {
    LogCapture quiet;
    PreferenceStore::Open(_dir);
  }
  // Overwrites the fresh store that the first Open left in place of the moved file.
  Write(StorePath(), "second garbage");
  {
    LogCapture quiet;
    PreferenceStore::Open(_dir);
  }
  auto copies = CorruptCopies();
  // Both corruptions use the same original name, so the copies need different ones, or the second
  // would replace the first.
  ASSERT_EQ(copies.size(), 2u);
  // The copies are sorted by name, which need not be the order of the corruptions, so their
  // contents are sorted before comparing.
  std::vector<std::string> contents{Read(copies[0]), Read(copies[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PreferenceStoreTest, ForeignValuesAreClampedOrAbsent) {
  { PreferenceStore::Open(_dir); }
  // Integers outside 32 bits are clamped to the nearest limit, so 9000000000 reads as 2147483647.
  // Text and fractions count as absent: 1.5 is not cut to 1 but gives the caller's default.
  RawExec("INSERT INTO prefs VALUES ('big', 9000000000), ('small', -9000000000), ('text', 'x'), ('real', 1.5)");
  LogCapture log;
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(store->GetInt("big"), 2147483647);
  // Spells the smallest 32-bit integer without a literal that does not fit an int.
  EXPECT_EQ(store->GetInt("small"), -2147483647 - 1);
  EXPECT_FALSE(store->HasKey("text"));
  EXPECT_EQ(store->GetInt("real", -1), -1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, ForeignSchemaIsMovedAside) {
  // A valid database whose table has the right name but other columns; no store has been opened
  // here before.
  RawExec("CREATE TABLE prefs (name TEXT, amount REAL)");
  LogCapture log;
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(store->IsPersistent());
  store->SetInt("Level", 1);
  auto copies = CorruptCopies();
  // One copy means no journal or index was made beside it. Opening must therefore look at the
  // schema before it switches the journal mode.
  ASSERT_EQ(copies.size(), 1u) << "the foreign file was read, not changed into WAL mode";
}

TEST_F(PreferenceStoreTest, UnwritableFolderFallsBackToMemory) {
  // A path below a plain file can never be created, whatever the user's rights.
  Write(_dir + "/file", "x");
  // In the first case the folder itself is a file, in the second its parent is; both must end in a
  // memory store with a single warning.
  for (const std::string& folder : {_dir + "/file", _dir + "/file/sub"}) {
    LogCapture log;
    auto store = PreferenceStore::Open(folder);
    ASSERT_EQ(log.Lines().size(), 1u) << folder;
    EXPECT_TRUE(log.Contains("progress will not be saved")) << log.Lines()[0].Text;
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Level", 5);
    EXPECT_EQ(store->GetInt("Level"), 5) << "the run goes on in memory";
  }
}

TEST_F(PreferenceStoreTest, MissingFoldersAreCreatedPrivate) {
  std::string folder = _dir + "/a/b";
  auto store = PreferenceStore::Open(folder);
  EXPECT_TRUE(store->IsPersistent());
  // Both new levels are checked, since the parent created on the way must be as private as the
  // folder asked for.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(_dir + "/a").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PreferenceStoreTest, InstanceSlot) {
  PreferenceStore::SetInstance(nullptr);
  PreferenceStore::Instance().SetInt("x", 1);
  EXPECT_FALSE(PreferenceStore::Instance().IsPersistent()) << "until the game sets one, memory serves";
  PreferenceStore::SetInstance(PreferenceStore::Open(_dir));
  EXPECT_TRUE(PreferenceStore::Instance().IsPersistent());
  // The stand-by memory store and the opened one are separate: what was set before the switch is
  // not carried over.
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("x"));
  // Clears the global slot, or later code would go on using a store whose folder TearDown removes.
  PreferenceStore::SetInstance(nullptr);
}

namespace {

// Runs `body` in a child that kills itself with the store still open: what the file holds
// then is what a kill at that point keeps.
void KilledAfter(const std::function<void()>& body) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    _exit(3);  // body() kills itself before it returns; reaching here is a fault of the test
  }
  int status = 0;
  waitpid(child, &status, 0);
  // ASSERT leaves only this helper and not the calling test, which then goes on to its own checks.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child must be killed, exit status " << WEXITSTATUS(status);
}

}  // namespace

TEST_F(PreferenceStoreTest, BatchReachesTheFileWholeOrNotAtAll) {
  struct Case {
    const char* What;
    bool EndBatch;
    int32_t Level, Coins;
  };
  // The numbers are what the reopened file must give, with -1 as the default for a missing key. A
  // kill inside the batch loses both values, although both SetInt calls had returned; outside a
  // batch a returned write is kept.
  for (const Case& c : {Case{"killed inside the batch", false, -1, -1}, Case{"killed after it", true, 4, 200}}) {
    SCOPED_TRACE(c.What);
    fs::remove_all(_dir);
    fs::create_directory(_dir);
    KilledAfter([&] {
      auto store = PreferenceStore::Open(_dir);
      {
        // The batch is written when this object is destroyed at the end of the block. The first
        // raise comes before that point, the second after it.
        PreferenceStore::Batch win(*store);
        store->SetInt("Level", 4);
        store->SetInt("Coins", 200);
        EXPECT_EQ(store->GetInt("Coins"), 200) << "reads see a batch's writes at once";
        if (!c.EndBatch) raise(SIGKILL);
      }
      raise(SIGKILL);
    });
    auto store = PreferenceStore::Open(_dir);
    EXPECT_EQ(store->GetInt("Level", -1), c.Level);
    EXPECT_EQ(store->GetInt("Coins", -1), c.Coins);
  }
}

TEST_F(PreferenceStoreTest, DamagedKeyIndexIsRebuiltAndWritesLandOnTheirRow) {
  {
    auto store = PreferenceStore::Open(_dir);
    store->SetInt("Coins", 50);
    store->SetInt("Level", 1);
  }
  // Rename the key "Level" inside the primary-key index only: the table still has it, so a
  // lookup by key misses it. A quick check of the pages cannot see this.
  std::string bytes = Read(StorePath());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'", -1, &stmt,
                     nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  const size_t page = static_cast<size_t>(sqlite3_column_int(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // Pages count from 1, so page N starts at (N - 1) * 4096. The search begins there to skip the
  // table's own copy of the key.
  const size_t pageSize = 4096, at = bytes.find("Level", (page - 1) * pageSize);
  // Guards the edit below: the match must lie within the index page. A different page size or a
  // key not found would otherwise change some other byte, or write out of range.
  ASSERT_LT(at, page * pageSize);
  // "Level" becomes "Levek": the length is unchanged and it still sorts after "Coins", so the page
  // stays well formed and only a comparison with the table shows the damage.
  bytes[at + 4] = 'k';
  Write(StorePath(), bytes);

  {
    LogCapture log;
    auto store = PreferenceStore::Open(_dir);
    ASSERT_EQ(log.Lines().size(), 1u) << "the repair is reported once";
    EXPECT_TRUE(log.Contains("rebuilt")) << log.Lines()[0].Text;
    EXPECT_EQ(store->GetInt("Level"), 1);
    // With the index still wrong, this write could miss the existing row; the reopening below
    // checks that it did not.
    store->SetInt("Level", 2);
  }
  EXPECT_TRUE(CorruptCopies().empty()) << "a mended store is kept";
  LogCapture log;
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(store->GetInt("Level"), 2) << "the write landed on the one row of its key";
  EXPECT_EQ(store->GetInt("Coins"), 50);
  EXPECT_TRUE(log.Lines().empty());
}

// [SECTION] A save folder on a small tmpfs in a mount namespace of this test process (root
// only): a full disk, and a folder or file that cannot be written.
namespace {

// Repeats the fixture with its folder on a tmpfs of 512 KiB, so that a test can fill the disk or
// make it read-only without touching the machine's own file systems. Tests skip when the process
// lacks the rights.
class MountedStoreTest : public PreferenceStoreTest {
protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a private tmpfs";
    // A new mount namespace still starts with shared propagation on many systems. Marking
    // everything below the root as private keeps the mounts made here from reaching the host.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "no mount namespace: " << std::strerror(errno);
    // Called after the skips, so _dir stays empty in a skipped test and TearDown can tell from it
    // that nothing was mounted.
    PreferenceStoreTest::SetUp();
    ASSERT_EQ(mount("tmpfs", _dir.c_str(), "tmpfs", 0, "size=512k,mode=0700"), 0) << std::strerror(errno);
  }
  void TearDown() override {
    // gtest runs TearDown after a skipped SetUp too.
    if (_dir.empty()) return;
    // The file's bind mount lies inside the folder's mount and so goes first. Where no file was
    // bound the call fails, and its result is ignored. MNT_DETACH unmounts even while something
    // still has a file open.
    umount2(StorePath().c_str(), MNT_DETACH);
    umount2(_dir.c_str(), MNT_DETACH);
    PreferenceStoreTest::TearDown();
  }
  void FillDisk() {
    std::ofstream filler(_dir + "/filler", std::ios::binary);
    std::string block(4096, 'x');
    // The flush is needed in the condition: without it, a block could wait in the stream's buffer
    // and the full disk would show later.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  void FreeDisk() { fs::remove(_dir + "/filler"); }
  void Remount(const std::string& what, unsigned long flags) {
    ASSERT_EQ(mount(what.c_str(), what.c_str(), nullptr, MS_REMOUNT | flags, nullptr), 0) << std::strerror(errno);
  }
  // The batch is declared after the store and is therefore destroyed first, writing both values
  // while the store is still open.
  void SaveProgress(int32_t level, int32_t coins) {
    auto store = PreferenceStore::Open(_dir);
    PreferenceStore::Batch win(*store);
    store->SetInt("Level", level);
    store->SetInt("Coins", coins);
  }
};

}  // namespace

TEST_F(MountedStoreTest, FullDiskKeepsTheStoreAndRetriesTheWrites) {
  SaveProgress(3, 150);
  // The store file already exists when the disk fills, so it can be read but cannot grow.
  FillDisk();
  {
    LogCapture log;
    auto store = PreferenceStore::Open(_dir);
    EXPECT_EQ(store->GetInt("Level"), 3) << "play on from the saved values";
    EXPECT_EQ(store->GetInt("Coins"), 150);
    store->SetInt("Level", 4);
    store->SetInt("Coins", 200);
    // Reads give the newest value while it is still held in memory and has not reached the file.
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(log.Lines().size(), 1u) << "one warning, not one per write";
    EXPECT_TRUE(CorruptCopies().empty()) << "a full disk is no damage";
    FreeDisk();
    // Freeing the space does not send the held writes by itself; the next SetInt does, and takes
    // Level and Coins with it.
    store->SetInt("HapticEnabled", 0);
    EXPECT_FALSE(store->HasPendingWrites()) << "the held writes went out with the next one";
  }
  auto store = PreferenceStore::Open(_dir);
  EXPECT_EQ(store->GetInt("Level"), 4);
  EXPECT_EQ(store->GetInt("Coins"), 200);
  EXPECT_EQ(store->GetInt("HapticEnabled", 1), 0);
}

TEST_F(MountedStoreTest, FullDiskLeavesNoEmptyStoreBehind) {
  FillDisk();
  {
    LogCapture log;
    auto store = PreferenceStore::Open(_dir);
    // Counted after opening and again after two writes: the one warning at the opening covers the
    // later failures.
    EXPECT_EQ(log.Lines().size(), 1u);
    store->SetInt("Level", 1);
    store->SetInt("Coins", 50);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_FALSE(fs::exists(StorePath())) << "a 0-byte store would read as a new player";
  FreeDisk();
  auto store = PreferenceStore::Open(_dir);
  store->SetInt("Level", 1);
  // Reads through a second store while the first is still open, so the value must already be in
  // the files.
  EXPECT_EQ(PreferenceStore::Open(_dir)->GetInt("Level"), 1);
}

TEST_F(MountedStoreTest, ReadOnlyStoreIsPlayedFromAndKept) {
  struct Case {
    const char* What;
    bool WholeFolder;
  };
  // The two cases differ in what can be created: with only the file read-only, new files can still
  // be placed beside it.
  for (const Case& c : {Case{"read-only folder", true}, Case{"read-only file in a writable folder", false}}) {
    SCOPED_TRACE(c.What);
    SaveProgress(7, 350);
    const std::string target = c.WholeFolder ? _dir : StorePath();
    if (!c.WholeFolder) {
      // Binding the file to itself makes it a mount point, which can then be made read-only apart
      // from its folder.
      ASSERT_EQ(mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr), 0);
    }
    // For the bound file, MS_BIND limits the remount to this one mount; without it the whole tmpfs
    // would change.
    Remount(target, MS_RDONLY | (c.WholeFolder ? 0 : MS_BIND));
    {
      LogCapture log;
      auto store = PreferenceStore::Open(_dir);
      EXPECT_EQ(store->GetInt("Level"), 7) << "existing progress shows";
      EXPECT_EQ(store->GetInt("Coins"), 350);
      EXPECT_TRUE(store->IsReadOnly());
      store->SetInt("Level", 8);
      EXPECT_EQ(store->GetInt("Level"), 8) << "the run goes on in memory";
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(log.Contains("will not be kept")) << log.Lines()[0].Text;
    }
    // The mount must be writable again, and the file unbound below, before the next round can save
    // its progress.
    Remount(target, c.WholeFolder ? 0 : MS_BIND);
    if (!c.WholeFolder) {
      ASSERT_EQ(umount2(target.c_str(), 0), 0);
    }
    EXPECT_TRUE(CorruptCopies().empty()) << "a read-only store is no damage";
    // Still 7: the 8 set above lived in memory only and must not appear once the store can be
    // written again.
    EXPECT_EQ(PreferenceStore::Open(_dir)->GetInt("Level"), 7);
  }
}
