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

// A path as the path part of an SQLite URI: the characters that end or escape it are encoded.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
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
  const std::string path = folder + "/" + FileName;
  if (!MakeFolders(folder, error)) {
    // A folder we cannot write may still hold progress: play from it rather than hide it.
    std::string readError;
    struct stat wal {};
    const bool journalWaits = stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    if (Exists(path) && (store->OpenFile(path, Access::Read, readError) == OpenResult::ReadOnly ||
                         (!journalWaits && store->OpenFile(path, Access::Immutable, readError) == OpenResult::ReadOnly))) {
      Log::Warning("save folder unusable: {}: playing from '{}' read-only; progress of this run will not be kept",
                   error, path);
      return store;
    }
    Log::Warning("save folder unusable: {}: progress will not be saved this run", error);
    return store;
  }
  const bool existed = Exists(path);
  struct stat st {};
  // SQLite takes an empty store file for a new one and deletes its journal: with a journal
  // beside it, an empty store is damage, not a fresh start.
  const bool emptyWithJournal = stat(path.c_str(), &st) == 0 && st.st_size == 0 && Exists(path + "-wal");
  OpenResult result = OpenResult::Damaged;
  if (emptyWithJournal)
    error = "the file is empty but its journal is not";
  else
    result = store->OpenFile(path, Access::Write, error);

  if (result == OpenResult::Unavailable && !store->_busy) {
    // The file could not be read for writing (say the disk is too full for its shared-memory
    // file): read it as it stands, play on from it and retry the writes later.
    std::string readError;
    struct stat wal {};
    const bool journalWaits = stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    if (store->OpenFile(path, Access::Read, readError) == OpenResult::ReadOnly ||
        (!journalWaits && store->OpenFile(path, Access::Immutable, readError) == OpenResult::ReadOnly)) {
      store->Disconnect();
      store->_readOnly = false;
      store->_createdFile = false;
      result = OpenResult::Deferred;
    }
  }
  switch (result) {
    case OpenResult::Ready: return store;
    case OpenResult::Deferred:
      Log::Warning("preference store '{}' cannot be written now ({}): playing on from the saved values; "
                   "the writes of this run are retried as it goes",
                   path, error);
      store->_writeFailureReported = true;  // that was the one warning
      return store;
    case OpenResult::ReadOnly:
      Log::Warning("preference store '{}' is read-only: playing from it, but progress of this run will not be kept",
                   path);
      return store;
    case OpenResult::Unavailable:
      Log::Warning("preference store '{}' cannot be opened ({}): progress will not be saved this run", path, error);
      return store;
    case OpenResult::Damaged: break;
  }
  if (!existed) {
    Log::Warning("preference store '{}' cannot be made ({}): progress will not be saved this run", path, error);
    return store;
  }
  std::string movedTo, moveError;
  if (!MoveAside(path, movedTo, moveError)) {
    Log::Warning("preference store '{}' is unusable ({}) and {}: progress will not be saved this run", path, error,
                 moveError);
    return store;
  }
  std::string retryError;
  result = store->OpenFile(path, Access::Write, retryError);
  if (result != OpenResult::Ready && result != OpenResult::Deferred) {
    Log::Warning(
        "preference store '{}' is unusable ({}); moved it to '{}' but a fresh one cannot be made ({}): "
        "progress will not be saved this run",
        path, error, movedTo, retryError);
    return store;
  }
  Log::Warning("preference store '{}' is unusable ({}); moved it to '{}' and started a fresh one", path, error,
               movedTo);
  if (result == OpenResult::Deferred) store->_writeFailureReported = true;
  return store;
}

PreferenceStore::OpenResult PreferenceStore::Classify(std::string& error, const char* doing) {
  const int primary = _db ? (sqlite3_extended_errcode(_db) & 0xff) : SQLITE_NOMEM;
  error = fmt::format("{} while {}", _db ? sqlite3_errmsg(_db) : "out of memory", doing);
  // Only a file SQLite calls damaged is damage. A full disk, an I/O error or a store locked
  // by another running game say nothing about the file: it must not be moved aside.
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenResult::Damaged;
  _busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  if (_busy) error += "; in use by another process?";
  return OpenResult::Unavailable;
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(const std::string& path, Access access, std::string& error) {
  CloseFile();
  _readOnly = false;
  _busy = false;
  _createdFile = access == Access::Write && !Exists(path);
  auto give = [&](OpenResult result) {
    _path = path;
    Disconnect();  // also removes an empty file this call made
    _path.clear();
    return result;
  };
  auto reject = [&](std::string why) {
    error = std::move(why);
    return give(OpenResult::Damaged);
  };

  int flags = access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  std::string name = path;
  if (access == Access::Immutable) {
    flags |= SQLITE_OPEN_URI;
    name = "file:" + UriPath(path) + "?immutable=1";
  }
  if (sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    return give(Classify(error, "opening"));
  sqlite3_busy_timeout(_db, 2000);
  // Until the store proved usable, closing it must leave its journal alone: SQLite deletes the
  // -wal of a connection it closes, and that file may hold the player's last writes.
  int persistWal = 1;
  sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  const bool cannotWrite = sqlite3_db_readonly(_db, "main") == 1;

  // Up to the repair and the journal switch everything only reads, so a file we reject is
  // moved aside as it was. integrity_check also compares every index with its table (the
  // store is a few pages): a damaged key index would send every write to the wrong row.
  std::string text;
  if (!QueryText("PRAGMA integrity_check", text)) return give(Classify(error, "checking it"));
  if (text != "ok") {
    const std::string damage = "damaged: " + text.substr(0, 120);
    if (cannotWrite) return reject(damage);
    if (!Exec("REINDEX")) {
      OpenResult result = Classify(error, "repairing it");
      return result == OpenResult::Damaged ? reject(damage) : give(result);
    }
    if (!QueryText("PRAGMA integrity_check", text) || text != "ok") return reject(damage);
    Log::Warning("preference store '{}' was {}; rebuilt its index and kept every value", path, damage);
  }
  if (!QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text))
    return give(Classify(error, "reading it"));
  const bool hasTable = text != "0";
  if (hasTable && !Prepare()) return reject("a table 'prefs' of another shape");

  std::map<std::string, int32_t, std::less<>> values;
  if (hasTable) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
      return give(Classify(error, "reading it"));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (!key || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;  // not ours: reads as absent
      int64_t v = sqlite3_column_int64(stmt, 1);
      v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      values[key] = static_cast<int32_t>(v);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return give(Classify(error, "reading it"));
  }
  _values = std::move(values);
  _path = path;
  if (cannotWrite) {
    _readOnly = true;
    return OpenResult::ReadOnly;
  }
  if (!Setup()) {
    const int primary = sqlite3_extended_errcode(_db) & 0xff;
    if (_setupRefused) return reject("cannot use a WAL journal");
    OpenResult result = Classify(error, "preparing it for writes");
    if (result == OpenResult::Damaged) return reject(error);
    if (primary == SQLITE_READONLY) {
      _readOnly = true;
      return OpenResult::ReadOnly;
    }
    Disconnect();  // the values stay; writes reconnect and retry
    return OpenResult::Deferred;
  }
  persistWal = 0;
  sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  return OpenResult::Ready;
}

// WAL with synchronous=FULL: every returned write is in the journal and synced, so it
// survives the process being killed and a power cut alike. Writes are rare (a few per
// level), so the sync per write costs nothing the player notices.
bool PreferenceStore::Setup() {
  _setupRefused = false;
  std::string text;
  if (!QueryText("PRAGMA journal_mode=WAL", text)) return false;
  if (text != "wal") {
    _setupRefused = true;
    return false;
  }
  if (!Exec("PRAGMA synchronous=FULL")) return false;
  if (!_upsert) {
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"))
      return false;
    if (!Prepare()) return false;
  }
  _ready = true;
  return true;
}

// After a failed setup: drops the connection, keeps the values and the path, and removes a
// store file this run created that never got past empty, so no 0-byte store is left behind.
void PreferenceStore::Disconnect() {
  std::string path = _path;
  CloseFile();
  _path = path;
  struct stat st {};
  if (!_createdFile || stat(path.c_str(), &st) != 0 || st.st_size != 0) return;
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

bool PreferenceStore::Reconnect() {
  const bool existed = Exists(_path);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(_db, 2000);
    int persistWal = 1;
    sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    if (Setup()) {
      persistWal = 0;
      sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
      return true;
    }
  }
  _lastError = _db ? sqlite3_errmsg(_db) : "out of memory";
  if (!existed) _createdFile = true;
  Disconnect();
  return false;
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
  _ready = false;
  _path.clear();
}

PreferenceStore::~PreferenceStore() {
  _batchDepth = 0;
  Flush();  // one last try for writes a full disk held back
  CloseFile();
}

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
  if (!IsPersistent()) return;
  _pending[key] = value;
  if (_batchDepth == 0) Flush();
}

void PreferenceStore::DeleteKey(const std::string& key) {
  _values.erase(key);
  if (!IsPersistent()) return;
  _pending[key] = std::nullopt;
  if (_batchDepth == 0) Flush();
}

void PreferenceStore::DeleteAll() {
  _values.clear();
  if (!IsPersistent()) return;
  _pending.clear();
  _wipePending = true;
  if (_batchDepth == 0) Flush();
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : _store(store) { ++_store._batchDepth; }

PreferenceStore::Batch::~Batch() {
  if (--_store._batchDepth == 0) _store.Flush();
}

// Everything written since the last flush goes to the file in one transaction. On failure
// the writes stay pending and the next write (or closing the store) tries them again.
bool PreferenceStore::Flush() {
  if (!HasPendingWrites() || !IsPersistent()) return true;
  if (!_ready && !Reconnect()) {
    ReportWriteFailure(_lastError);
    return false;
  }
  auto fail = [&] {
    ReportWriteFailure(sqlite3_errmsg(_db));
    if (!sqlite3_get_autocommit(_db)) Exec("ROLLBACK");
    return false;
  };
  if (!Exec("BEGIN IMMEDIATE")) return fail();
  if (_wipePending && !Exec("DELETE FROM prefs")) return fail();
  for (const auto& [key, value] : _pending) {
    sqlite3_stmt* stmt = value ? _upsert : _delete;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) sqlite3_bind_int64(stmt, 2, *value);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return fail();
  }
  if (!Exec("COMMIT")) return fail();
  _pending.clear();
  _wipePending = false;
  return true;
}

void PreferenceStore::ReportWriteFailure(const std::string& why) {
  // Values stay readable from memory for the rest of the run; say it once, not per write.
  if (_writeFailureReported) return;
  _writeFailureReported = true;
  Log::Warning("preference store '{}': saving failed ({}): playing on; the writes are retried as the run goes",
               _path, why);
}

}  // namespace mf
