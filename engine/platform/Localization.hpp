#pragma once
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.hpp"

namespace mf {

class CommandLine;

// Translation tables: `<folder>/<language>.json`, one object of term -> text. A term missing
// from the current language falls back to English, then to the term itself. Files are read
// when first needed; a missing or bad file prints one line naming it and leaves its texts to
// the fallbacks. Main thread only.
class Localization {
public:
  using Table = std::unordered_map<std::string, std::string>;
  static constexpr const char* FallbackLanguage = "en";

  // The game's tables (folder: assets/i18n of the source tree until SetFolder).
  static Localization& Get();
  // Adds "--language CODE" to the command line: it sets Get()'s language.
  static void AddOptions(CommandLine& line);
  // Letters, digits, '-' and '_', at most 16: a code can never leave the folder.
  static bool IsLanguageCode(std::string_view code);

  Localization();
  explicit Localization(std::string folder);

  // A new folder drops the tables read so far and announces that texts must be localized again.
  void SetFolder(std::string folder);
  const std::string& Folder() const { return _folder; }
  // Announces a change; false (one warning line) for a code that is not a language code.
  bool SetLanguage(const std::string& code);
  const std::string& Language() const { return _language; }
  // The codes of the tables in the folder, sorted.
  std::vector<std::string> AvailableLanguages() const;

  // The text of `term` in the current language, else in English, else the term itself.
  std::string Translate(std::string_view term);
  // False when neither the current language nor English has the term.
  bool TryTranslate(std::string_view term, std::string& text);
  // Translate, then fill the placeholders with `values` (LocalizationFormat).
  std::string Format(std::string_view term, std::span<const float> values);

  // Content check of one table file: throws a ContentError (naming the file as `name`) for
  // anything that would make the game warn or fall back at run time.
  static void CheckFile(const std::string& path, const std::string& name);

  // A language's table as read (empty when its file is missing or bad).
  const Table& Terms(const std::string& language) { return TableFor(language); }

  // Raised when texts must be localized again: the language, the folder or the tables changed.
  Event<>& LocalizeEvent() { return _localize; }
  // Replaces a language's table without a file (tools, tests); announces the change.
  void SetTable(const std::string& language, Table terms);
  // Reads the files again and announces the change.
  void Reload();

private:
  const Table& TableFor(const std::string& language);
  Table ReadFile(const std::string& language) const;

  std::string _folder;
  std::string _language = FallbackLanguage;
  std::map<std::string, Table, std::less<>> _tables;  // read or set so far
  Event<> _localize;
};

}  // namespace mf
