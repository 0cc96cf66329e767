#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/ContentError.hpp"

namespace mf {

// Typed, validating view of one JSON value of a content file. Every failure throws a
// ContentError naming the file and the JSON pointer of the offending value, so record
// loaders stay a list of one-line reads:
//   JsonReader r(json, "coins/Coin 8.json");
//   int d = r.Required<int32_t>("Denomination");
//   float t = r.Float("Duration", 0.3f);
//   JsonReader bounce = r.Child("Bounce");     // extends the pointer: /Bounce/...
// Keys may be written with or without the leading slash ("/Duration" == "Duration").
// Types read: bool, int32_t, int64_t, float, double, std::string, glm::vec2/3/4,
// std::vector<T> of those, and any type with a `void ReadJson(const JsonReader&, T&)`
// overload found by argument-dependent lookup (records and enumerations of the game).
class JsonReader {
public:
  JsonReader(const nlohmann::json& json, std::string file, std::string pointer = {});

  const nlohmann::json& Json() const { return *_json; }
  const std::string& File() const { return _file; }
  const std::string& Pointer() const { return _pointer; }
  std::string PointerOf(std::string_view key) const;

  bool IsNull() const { return _json->is_null(); }
  bool IsObject() const { return _json->is_object(); }
  bool IsArray() const { return _json->is_array(); }
  bool IsString() const { return _json->is_string(); }
  // Present and not null. Reading a key through Has marks it as known.
  bool Has(std::string_view key) const;

  // [SECTION] Fields of an object
  template <class T>
  T Required(std::string_view key) const {
    return Child(key).template As<T>();
  }
  template <class T>
  T Optional(std::string_view key, T fallback) const {
    auto child = Find(key);
    return child ? child->template As<T>() : std::move(fallback);
  }
  float Float(std::string_view key, float fallback = 0.f) const { return Optional<float>(key, fallback); }
  int32_t Int(std::string_view key, int32_t fallback = 0) const { return Optional<int32_t>(key, fallback); }
  bool Bool(std::string_view key, bool fallback = false) const { return Optional<bool>(key, fallback); }
  std::string String(std::string_view key, std::string fallback = {}) const {
    return Optional<std::string>(key, std::move(fallback));
  }
  // A colour [r, g, b, a] (or [r, g, b], alpha 1) with every channel in 0..1.
  glm::vec4 Color(std::string_view key, glm::vec4 fallback = glm::vec4(1.f)) const;
  glm::vec4 AsColor() const;

  // The value of a required field (absent or null is an error), of any JSON type.
  JsonReader Child(std::string_view key) const;
  // The value of an optional field; nothing when absent or null.
  std::optional<JsonReader> Find(std::string_view key) const;
  // Keys of this object, sorted by name.
  std::vector<std::string> Keys() const;
  // Fails on any key of this object that no read has asked for: a misspelt field would
  // otherwise silently take its default. Keys starting with "//" are comments.
  void RejectUnknownFields() const;

  // [SECTION] Elements of an array
  size_t Size() const;  // fails unless this is an array
  JsonReader At(size_t index) const;
  std::vector<JsonReader> Elements() const;

  // [SECTION] This value
  template <class T>
  T As() const {
    T value{};
    ReadJson(*this, value);
    return value;
  }
  void ExpectObject() const;
  void ExpectArray() const;
  // One of the names of an enumeration, given as (name, value) pairs; the error lists them.
  template <class E, class Names>
  E Enum(const Names& names) const {
    if (_json->is_string()) {
      const auto& s = _json->template get_ref<const std::string&>();
      for (auto& [name, value] : names)
        if (s == name) return value;
    }
    std::vector<std::string_view> list;
    for (auto& n : names) list.push_back(n.first);
    FailEnum(list);
  }
  template <class E>
  E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
    return Enum<E, std::initializer_list<std::pair<std::string_view, E>>>(names);
  }

  [[noreturn]] void Fail(const std::string& expected) const;
  [[noreturn]] void Fail(std::string_view key, const std::string& expected) const;

  static std::string EscapePointerToken(std::string_view token);

private:
  [[noreturn]] void FailEnum(const std::vector<std::string_view>& names) const;
  static std::string_view Key(std::string_view key);
  void MarkUsed(std::string_view key) const;

  const nlohmann::json* _json;
  std::string _file;
  std::string _pointer;
  std::shared_ptr<std::set<std::string, std::less<>>> _used;  // shared by copies of this reader
};

// [SECTION] Built-in value readers
void ReadJson(const JsonReader& r, bool& out);
void ReadJson(const JsonReader& r, int32_t& out);
void ReadJson(const JsonReader& r, int64_t& out);
void ReadJson(const JsonReader& r, float& out);
void ReadJson(const JsonReader& r, double& out);
void ReadJson(const JsonReader& r, std::string& out);
void ReadJson(const JsonReader& r, glm::vec2& out);
void ReadJson(const JsonReader& r, glm::vec3& out);
void ReadJson(const JsonReader& r, glm::vec4& out);

template <class T>
void ReadJson(const JsonReader& r, std::vector<T>& out) {
  out.clear();
  for (auto& element : r.Elements()) out.push_back(element.template As<T>());
}

}  // namespace mf
