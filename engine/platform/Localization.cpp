/*
 * Finds the text for a term in per-language tables that are read from JSON on first use and then
 * kept. A lookup runs from Translate through TryTranslate to TableFor, which calls ReadFile only
 * for a language not yet in _tables. A failed read is kept as an empty table, so its warning does
 * not return with the next lookup. Changes to the language, folder or tables are stored before
 * _localize is raised, so a subscriber that translates at once sees the new state.
 */
#include "engine/platform/Localization.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/platform/CommandLine.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/LocalizationFormat.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"

namespace mf {

namespace {

// Escapes character by character, so the '~' of a replacement is not escaped again: a/b~c becomes
// /a~1b~0c.
std::string PointerToken(const std::string& key) {
  std::string out = "/";
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

}  // namespace

Localization& Localization::Get() {
  static Localization* localization = new Localization();  // never destroyed: subscribers may outlive exit
  return *localization;
}

void Localization::AddOptions(CommandLine& line) {
  line.Add(CommandLine::Option{"--language", "CODE", "language of the texts (default en; a table in i18n/)",
                               CommandLine::Arity::Required, false,
                               [](std::optional<std::string_view> value) -> std::string {
                                 // A missing value becomes an empty code, which the check below
                                 // refuses with a message.
                                 std::string code(value.value_or(""));
                                 if (!IsLanguageCode(code))
                                   return "'" + code + "' is not a language code (such as en or de)";
                                 Get().SetLanguage(code);
                                 return "";
                               }});
}

bool Localization::IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 16) return false;
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold.
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

Localization::Localization() : Localization(std::string(MINTFALL_SOURCE_DIR) + "/assets/i18n") {}

Localization::Localization(std::string folder) : _folder(std::move(folder)) {}

void Localization::SetFolder(std::string folder) {
  _folder = std::move(folder);
  _tables.clear();
  _localize.Raise();
}

bool Localization::SetLanguage(const std::string& code) {
  if (!IsLanguageCode(code)) {
    Log::Warning("localization: '{}' is not a language code; texts stay in '{}'", code, _language);
    return false;
  }
  // Setting the current language again succeeds without raising the event.
  if (code == _language) return true;
  _language = code;
  _localize.Raise();
  return true;
}

std::vector<std::string> Localization::AvailableLanguages() const {
  std::vector<std::string> out;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(_folder, ec)) {
    const auto& p = entry.path();
    // The stem must itself pass as a code: en.json gives en, while a.b.json is left out because of
    // its dot.
    if (p.extension() == ".json" && IsLanguageCode(p.stem().string())) out.push_back(p.stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Turns a ContentError into a warning and an empty table, so a lookup can go on to the fallback.
Localization::Table Localization::ReadFile(const std::string& language) const {
  const std::string path = _folder + "/" + language + ".json";
  const bool fallback = language == FallbackLanguage;
  const char* consequence = fallback ? "texts show their term names" : "texts fall back to English";
  nlohmann::json doc;
  try {
    doc = Resources::Parse(Resources::ReadText(path, path), path);
  } catch (const ContentError& e) {
    Log::Warning("{}; {}", e.what(), consequence);
    return {};
  }
  if (!doc.is_object()) {
    Log::Warning("{}: /: an object of term -> text; {}", path, consequence);
    return {};
  }
  Table table;
  // Only the first bad term is named, so a file with many gives one line; its string entries are
  // still loaded.
  std::string firstBad;
  for (auto& [term, value] : doc.items()) {
    if (value.is_string())
      table.emplace(term, value.get<std::string>());
    else if (firstBad.empty())
      firstBad = term;
  }
  if (!firstBad.empty())
    Log::Warning("{}: {}: a text (a string); that term {}", path, PointerToken(firstBad),
                 fallback ? "shows its name" : "falls back to English");
  return table;
}

// Throws at the first fault, where ReadFile would warn and carry on.
void Localization::CheckFile(const std::string& path, const std::string& name) {
  const nlohmann::json doc = Resources::Parse(Resources::ReadText(path, name), name);
  if (!doc.is_object()) throw ContentError(name, "", "an object of term -> text");
  for (auto& [term, value] : doc.items())
    if (!value.is_string()) throw ContentError(name, PointerToken(term), "a text (a string)");
}

// std::map keeps its elements in place, so the reference survives the loading of other languages;
// SetFolder and Reload invalidate it.
const Localization::Table& Localization::TableFor(const std::string& language) {
  auto it = _tables.find(language);
  if (it == _tables.end()) it = _tables.emplace(language, ReadFile(language)).first;
  return it->second;
}

bool Localization::TryTranslate(std::string_view term, std::string& text) {
  // The English table is loaded only when the current language lacks the term.
  for (const std::string& language : {_language, std::string(FallbackLanguage)}) {
    const Table& table = TableFor(language);
    if (auto it = table.find(std::string(term)); it != table.end()) {
      text = it->second;
      return true;
    }
  }
  return false;
}

std::string Localization::Translate(std::string_view term) {
  std::string text;
  return TryTranslate(term, text) ? text : std::string(term);
}

std::string Localization::Format(std::string_view term, std::span<const float> values) {
  return LocalizationFormat::Format(Translate(term), values);
}

void Localization::SetTable(const std::string& language, Table terms) {
  // This entry keeps TableFor from reading the language's file until SetFolder or Reload clears
  // it.
  _tables[language] = std::move(terms);
  _localize.Raise();
}

void Localization::Reload() {
  _tables.clear();
  _localize.Raise();
}

}  // namespace mf
