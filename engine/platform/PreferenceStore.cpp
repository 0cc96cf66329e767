#include "engine/platform/PreferenceStore.hpp"

#include <SDL.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/platform/Log.hpp"

namespace mf {

namespace {

std::unique_ptr<PreferenceStore> g_instance;

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// mkdir -p with 0700 for the folders we create; existing folders keep their mode.
bool MakeFolders(const std::string& folder, std::string& error) {
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    partial = folder.substr(0, pos);
    if (partial.empty() || partial == "/") continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      error = fmt::format("cannot create '{}' ({})", partial, std::strerror(errno));
      return false;
    }
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = fmt::format("'{}' is not a folder", folder);
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = fmt::format("'{}' is not writable ({})", folder, std::strerror(errno));
    return false;
  }
  return true;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

// Renames the store and its -wal/-shm companions to a free "<path>.corrupt-<stamp>" name.
// Leaves a companion behind only if it cannot be moved; the caller then must not reuse the
// path, or SQLite would replay the old journal into the fresh store.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
  std::string base = path + ".corrupt-" + UtcStamp();
  movedTo = base;
  for (int n = 2; Exists(movedTo) || Exists(movedTo + "-wal") || Exists(movedTo + "-shm"); ++n)
    movedTo = fmt::format("{}-{}", base, n);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    if (std::rename(from.c_str(), (movedTo + suffix).c_str()) != 0) {
      error = fmt::format("cannot move '{}' aside: {}", from, std::strerror(errno));
      return false;
    }
  }
  return true;
}

}  // namespace

// [SECTION] Opening

std::string PreferenceStore::DefaultFolder() {
  char* path = SDL_GetPrefPath("Mintfall", "mintfall");
  if (!path) return "";
  std::string folder = path;
  SDL_free(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& requestedFolder) {
  auto store = InMemory();
  std::string folder = requestedFolder.empty() ? DefaultFolder() : requestedFolder;
  if (folder.empty()) {
    Log::Warning("no save folder available ({}): progress will not be saved this run", SDL_GetError());
    return store;
  }
  std::string error;
  if (!MakeFolders(folder, error)) {
    Log::Warning("save folder unusable: {}: progress will not be saved this run", error);
    return store;
  }
  std::string path = folder + "/" + FileName;
  bool existed = Exists(path);
  bool busy = false;
  struct stat st {};
  // SQLite takes an empty store file for a new one and deletes its journal: with a journal
  // beside it, an empty store is damage, not a fresh start.
  bool emptyWithJournal = stat(path.c_str(), &st) == 0 && st.st_size == 0 && Exists(path + "-wal");
  if (emptyWithJournal)
    error = "the file is empty but its journal is not";
  else if (store->OpenFile(path, error, busy))
    return store;

  if (!existed || busy) {
    Log::Warning("preference store '{}' cannot be opened ({}): progress will not be saved this run", path, error);
    return store;
  }
  std::string movedTo, moveError;
  if (!MoveAside(path, movedTo, moveError)) {
    Log::Warning("preference store '{}' is unusable ({}) and {}: progress will not be saved this run", path, error,
                 moveError);
    return store;
  }
  std::string retryError;
  if (!store->OpenFile(path, retryError, busy)) {
    Log::Warning(
        "preference store '{}' is unusable ({}); moved it to '{}' but a fresh one cannot be made ({}): "
        "progress will not be saved this run",
        path, error, movedTo, retryError);
    return store;
  }
  Log::Warning("preference store '{}' is unusable ({}); moved it to '{}' and started a fresh one", path, error,
               movedTo);
  return store;
}

bool PreferenceStore::OpenFile(const std::string& path, std::string& error, bool& busy) {
  busy = false;
  auto fail = [&]() {
    int primary = _db ? (sqlite3_extended_errcode(_db) & 0xff) : SQLITE_NOMEM;
    // A store locked by another running game is healthy: it must not be moved aside.
    busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    error = fmt::format("{}{}", _db ? sqlite3_errmsg(_db) : "out of memory",
                        busy ? " while opening; in use by another process?" : "");
    CloseFile();
    return false;
  };
  auto reject = [&](std::string why) {
    error = std::move(why);
    CloseFile();
    return false;
  };

  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) return fail();
  sqlite3_busy_timeout(_db, 2000);
  // Until the store proved usable, closing it must leave its journal alone: SQLite deletes the
  // -wal of a connection it closes, and that file may hold the player's last writes.
  int persistWal = 1;
  sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  if (sqlite3_db_readonly(_db, "main") == 1) return reject("the file is read-only");

  // Everything up to the journal switch only reads, so a file we reject is moved aside as it was.
  std::string text;
  bool hasTable = false;
  // quick_check reads every page: garbage and damaged files are caught here, not mid-game.
  if (!QueryText("PRAGMA quick_check", text)) return fail();
  if (text != "ok") return reject("damaged: " + text.substr(0, 120));
  if (!QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text)) return fail();
  hasTable = text != "0";
  if (hasTable && !Prepare()) return fail();  // a table of that name but not of our shape

  // WAL with synchronous=FULL: every returned write is in the journal and synced, so it
  // survives the process being killed and a power cut alike. Writes are rare (a few per
  // level), so the sync per write costs nothing the player notices.
  if (!QueryText("PRAGMA journal_mode=WAL", text)) return fail();
  if (text != "wal") return reject("cannot use a WAL journal (mode " + text + ")");
  if (!Exec("PRAGMA synchronous=FULL")) return fail();
  if (!hasTable) {
    if (!Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")) return fail();
    if (!Prepare()) return fail();
  }

  std::map<std::string, int32_t, std::less<>> values;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) return fail();
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;  // not ours: reads as absent
    int64_t v = sqlite3_column_int64(stmt, 1);
    v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    values[key] = static_cast<int32_t>(v);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail();

  persistWal = 0;
  sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  _values = std::move(values);
  _path = path;
  return true;
}

bool PreferenceStore::QueryText(const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(stmt);
  const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
  out = text ? reinterpret_cast<const char*>(text) : "";
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW;
}

bool PreferenceStore::Prepare() {
  const char* upsert =
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
  const char* select = "SELECT key, value FROM prefs";
  sqlite3_stmt* probe = nullptr;
  bool ok = sqlite3_prepare_v2(_db, select, -1, &probe, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(_db, upsert, -1, &_upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  return ok;
}

bool PreferenceStore::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void PreferenceStore::CloseFile() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  _upsert = _delete = nullptr;
  if (_db) sqlite3_close(_db);
  _db = nullptr;
  _path.clear();
}

PreferenceStore::~PreferenceStore() { CloseFile(); }

// [SECTION] Process-wide slot

PreferenceStore& PreferenceStore::Instance() {
  if (!g_instance) g_instance = InMemory();
  return *g_instance;
}

void PreferenceStore::SetInstance(std::unique_ptr<PreferenceStore> store) { g_instance = std::move(store); }

// [SECTION] Values

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = _values.find(key);
  return it == _values.end() ? defaultValue : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  _values[key] = value;
  if (!_db) return;
  sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(_upsert, 2, value);
  int rc = sqlite3_step(_upsert);
  sqlite3_reset(_upsert);
  sqlite3_clear_bindings(_upsert);
  if (rc != SQLITE_DONE) ReportWriteFailure("write");
}

void PreferenceStore::DeleteKey(const std::string& key) {
  _values.erase(key);
  if (!_db) return;
  sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(_delete);
  sqlite3_reset(_delete);
  sqlite3_clear_bindings(_delete);
  if (rc != SQLITE_DONE) ReportWriteFailure("delete");
}

void PreferenceStore::DeleteAll() {
  _values.clear();
  if (_db && !Exec("DELETE FROM prefs")) ReportWriteFailure("delete all");
}

void PreferenceStore::ReportWriteFailure(const char* what) {
  // Values stay readable from memory for the rest of the run; say it once, not per write.
  if (_writeFailureReported) return;
  _writeFailureReported = true;
  Log::Warning("preference store '{}': {} failed ({}): progress of this run may not be saved", _path, what,
               sqlite3_errmsg(_db));
}

}  // namespace mf
