#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mf {

// The player's saved integers under string keys, kept in `prefs.sqlite3` of the save folder
// (one table, WAL journal, one transaction per write or per Batch, synchronous=FULL).
//
// Reads come from a copy loaded at open, so a failing disk never breaks a read. Only a damaged
// file is moved aside as `prefs.sqlite3.corrupt-<UTC time>` (never deleted), after REINDEX
// failed to mend it; a fresh one starts. A full disk or an I/O error keeps the file: the run
// plays on from the values read and retries the writes at the next write. A store that can be
// read but not written (read-only file or folder) is played from and left as it is. A save
// folder that cannot be used at all gives an in-memory store. Each of these warns once.
// Values outside 32 bits written by someone else are clamped to the 32-bit range; values that
// are not integers at all read as absent (and are left in the file untouched).
class PreferenceStore {
public:
  static constexpr const char* FileName = "prefs.sqlite3";

  // Opens (or creates, mode 0700) the folder and its store, with the fallbacks above; each
  // fallback prints one warning line. Never fails.
  static std::unique_ptr<PreferenceStore> Open(const std::string& folder);
  // A store that lives only as long as the object (tests, and the fallback).
  static std::unique_ptr<PreferenceStore> InMemory();
  // SDL_GetPrefPath("Mintfall", "mintfall"), or "" when there is none.
  static std::string DefaultFolder();

  // Process-wide store of the game. Until one is set, an in-memory store serves.
  static PreferenceStore& Instance();
  static void SetInstance(std::unique_ptr<PreferenceStore> store);

  // Writes made while a Batch lives reach the file together, in one transaction, when the
  // outermost Batch ends: a kill in between keeps all of them or none. Reads see them at once.
  class Batch {
  public:
    explicit Batch(PreferenceStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    PreferenceStore& _store;
  };

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Removes every key (the cheats' reset); the only call that drops saved values.
  void DeleteAll();

  // True when a file backs the store and takes its writes (perhaps later, after a full disk).
  bool IsPersistent() const { return !_path.empty() && !_readOnly; }
  // Read from a file that this run cannot write: progress of the run is not kept.
  bool IsReadOnly() const { return _readOnly; }
  // Writes that have not reached the file yet (a full disk, an I/O error, an open Batch).
  bool HasPendingWrites() const { return _wipePending || !_pending.empty(); }
  // The store file in use, "" when in memory.
  const std::string& Path() const { return _path; }

private:
  enum class OpenResult { Ready, Deferred, ReadOnly, Damaged, Unavailable };
  // Immutable: reading a file whose folder is read-only, where SQLite cannot make the shared
  // memory file its WAL journal needs. Only used when no journal waits beside the file.
  enum class Access { Write, Read, Immutable };

  PreferenceStore() = default;
  OpenResult OpenFile(const std::string& path, Access access, std::string& error);
  OpenResult Classify(std::string& error, const char* doing);
  bool Setup();
  bool Reconnect();
  void Disconnect();
  bool Flush();
  void CloseFile();
  bool Exec(const char* sql);
  bool QueryText(const char* sql, std::string& out);
  bool Prepare();
  void ReportWriteFailure(const std::string& why);

  std::map<std::string, int32_t, std::less<>> _values;
  // Keys written since the last successful flush; no value means deleted.
  std::map<std::string, std::optional<int32_t>, std::less<>> _pending;
  bool _wipePending = false;
  int _batchDepth = 0;
  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  bool _ready = false;      // journal and table set up: writes can go to the file
  bool _readOnly = false;
  bool _createdFile = false;  // this run made the file (removed again if it stays empty)
  bool _busy = false;          // the last failure was a lock held by another process
  bool _setupRefused = false;  // the file will not take a WAL journal
  bool _writeFailureReported = false;
  std::string _lastError;
};

}  // namespace mf
