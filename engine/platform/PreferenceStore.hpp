#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mf {

// The player's saved integers under string keys, kept in `prefs.sqlite3` of the save folder
// (one table, WAL journal, one transaction per write, synchronous=FULL).
//
// Reads come from a copy loaded at open, so a failing disk never breaks a read. A store file
// that cannot be used is moved aside as `prefs.sqlite3.corrupt-<UTC time>` (never deleted)
// and a fresh one starts; a save folder that cannot be written gives an in-memory store.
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

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Removes every key (the cheats' reset); the only call that drops saved values.
  void DeleteAll();

  // False for the in-memory store, including the fallback after an unwritable folder.
  bool IsPersistent() const { return _db != nullptr; }
  // The store file in use, "" when in memory.
  const std::string& Path() const { return _path; }

private:
  PreferenceStore() = default;
  bool OpenFile(const std::string& path, std::string& error, bool& busy);
  void CloseFile();
  bool Exec(const char* sql);
  bool QueryText(const char* sql, std::string& out);
  bool Prepare();
  void ReportWriteFailure(const char* what);

  std::map<std::string, int32_t, std::less<>> _values;
  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  bool _writeFailureReported = false;
};

}  // namespace mf
