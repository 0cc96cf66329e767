/*
 * Reads JSON values with type and range checks and turns a mismatch into a ContentError that names
 * the file and the place in it. A reader wraps one node; Find, Child, At and Elements hand out
 * readers for nested nodes with a longer pointer, and the ReadJson overloads convert a node to a
 * C++ value. Find records each key it is asked for, so RejectUnknownFields belongs after all other
 * reads of that object. Readers point into the JSON document, which must outlive them.
 */
#include "engine/platform/JsonReader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace mf {

namespace {

std::string TypeName(const nlohmann::json& j) {
  // Integers come first because is_number is true for them as well.
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a boolean";
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  return "null";
}

std::string Found(const nlohmann::json& j) { return " (found " + TypeName(j) + ")"; }

}  // namespace

// Copies of a reader share this set of used keys, while a reader made for a nested node starts
// with its own empty one.
JsonReader::JsonReader(const nlohmann::json& json, std::string file, std::string pointer)
    : _json(&json),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _used(std::make_shared<std::set<std::string, std::less<>>>()) {}

// Drops one leading slash, so "/Cost" and "Cost" name the same field.
std::string_view JsonReader::Key(std::string_view key) {
  if (!key.empty() && key.front() == '/') key.remove_prefix(1);
  return key;
}

// Tilde and slash are special in a JSON pointer: the key "a/b~c" becomes "a~1b~0c". Going
// character by character keeps the added tildes from being escaped again.
std::string JsonReader::EscapePointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JsonReader::PointerOf(std::string_view key) const { return _pointer + "/" + EscapePointerToken(Key(key)); }

void JsonReader::MarkUsed(std::string_view key) const {
  if (_used->find(key) == _used->end()) _used->emplace(key);
}

// Also marks the key as used, so a mere check makes RejectUnknownFields accept the field.
bool JsonReader::Has(std::string_view key) const { return Find(key).has_value(); }

std::optional<JsonReader> JsonReader::Find(std::string_view key) const {
  key = Key(key);
  ExpectObject();
  MarkUsed(key);
  auto it = _json->find(key);
  // A null field counts as absent, though its key is already marked as used.
  if (it == _json->end() || it->is_null()) return std::nullopt;
  return JsonReader(*it, _file, PointerOf(key));
}

JsonReader JsonReader::Child(std::string_view key) const {
  auto child = Find(key);
  if (!child) {
    key = Key(key);
    std::string expected = fmt::format("a required field \"{}\"", key);
    // Find returns nothing for both a missing and a null field; contains tells them apart for the
    // message.
    Fail(key, _json->contains(key) ? expected + " (found null)" : expected);
  }
  return *child;
}

std::vector<std::string> JsonReader::Keys() const {
  ExpectObject();
  std::vector<std::string> keys;
  for (auto it = _json->begin(); it != _json->end(); ++it) keys.push_back(it.key());
  return keys;
}

void JsonReader::RejectUnknownFields() const {
  ExpectObject();
  std::vector<std::string> known(_used->begin(), _used->end());
  for (auto it = _json->begin(); it != _json->end(); ++it) {
    const std::string& key = it.key();
    // Keys that begin with two slashes serve as comments in the data and are let through.
    if (key.rfind("//", 0) == 0 || _used->count(key)) continue;
    std::string list;
    for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
    Fail(key, fmt::format("a known field (\"{}\" is not one; fields here: {})", key, list));
  }
}

size_t JsonReader::Size() const {
  ExpectArray();
  return _json->size();
}

JsonReader JsonReader::At(size_t index) const {
  // Size rejects a non-array first. Index 2 in an array of two fails with "an array of more than 2
  // elements".
  if (index >= Size()) Fail(fmt::format("an array of more than {} elements", index));
  return JsonReader((*_json)[index], _file, _pointer + "/" + std::to_string(index));
}

std::vector<JsonReader> JsonReader::Elements() const {
  std::vector<JsonReader> out;
  size_t n = Size();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.emplace_back((*_json)[i], _file, _pointer + "/" + std::to_string(i));
  return out;
}

void JsonReader::ExpectObject() const {
  if (!_json->is_object()) Fail("an object" + Found(*_json));
}

void JsonReader::ExpectArray() const {
  if (!_json->is_array()) Fail("an array" + Found(*_json));
}

glm::vec4 JsonReader::Color(std::string_view key, glm::vec4 fallback) const {
  auto child = Find(key);
  return child ? child->AsColor() : fallback;
}

glm::vec4 JsonReader::AsColor() const {
  const char* expected = "a colour [r, g, b, a] with channels in 0..1";
  if (!_json->is_array() || (_json->size() != 3 && _json->size() != 4)) Fail(expected + Found(*_json));
  // Starts with all ones, so a colour of three channels gets alpha 1.
  glm::vec4 c(1.f);
  for (size_t i = 0; i < _json->size(); ++i) {
    const auto& v = (*_json)[i];
    // At(i) puts the channel's index into the reported pointer, so a bad blue value ends in "/2".
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) At(i).Fail(expected);
    c[static_cast<int>(i)] = v.get<float>();
  }
  return c;
}

void JsonReader::Fail(const std::string& expected) const { throw ContentError(_file, _pointer, expected); }

void JsonReader::Fail(std::string_view key, const std::string& expected) const {
  throw ContentError(_file, PointerOf(key), expected);
}

void JsonReader::FailEnum(const std::vector<std::string_view>& names) const {
  std::string list;
  for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  // A wrong string is quoted in full, since its type alone would not show the misspelling; other
  // values are named by type.
  std::string found = _json->is_string() ? " (found \"" + _json->get<std::string>() + "\")" : Found(*_json);
  Fail("one of " + list + found);
}

// [SECTION] Built-in value readers

void ReadJson(const JsonReader& r, bool& out) {
  if (!r.Json().is_boolean()) r.Fail("a boolean" + Found(r.Json()));
  out = r.Json().get<bool>();
}

void ReadJson(const JsonReader& r, int64_t& out) {
  const auto& j = r.Json();
  // Must come before the conversion, which would turn a larger unsigned value into a negative
  // number.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    r.Fail("an integer that fits in 64 bits");
  // A number written as 1.0 is parsed as floating point and is refused here.
  if (!j.is_number_integer()) r.Fail("an integer" + Found(j));
  out = j.get<int64_t>();
}

// Reads 64 bits first so that the range check sees the real value: 3000000000 fails instead of
// wrapping.
void ReadJson(const JsonReader& r, int32_t& out) {
  int64_t wide = 0;
  ReadJson(r, wide);
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
    r.Fail("a 32-bit integer");
  out = static_cast<int32_t>(wide);
}

void ReadJson(const JsonReader& r, double& out) {
  if (!r.Json().is_number()) r.Fail("a number" + Found(r.Json()));
  out = r.Json().get<double>();
  if (!std::isfinite(out)) r.Fail("a finite number");
}

void ReadJson(const JsonReader& r, float& out) {
  double wide = 0;
  ReadJson(r, wide);
  // Checked before the cast: 1e39 is a finite double but lies outside the range of float.
  if (std::fabs(wide) > std::numeric_limits<float>::max()) r.Fail("a number within float range");
  out = static_cast<float>(wide);
}

void ReadJson(const JsonReader& r, std::string& out) {
  if (!r.Json().is_string()) r.Fail("a string" + Found(r.Json()));
  out = r.Json().get<std::string>();
}

namespace {
// The length must be exactly N. Each element is read through At, so a failure points at that
// element and not at the whole vector.
template <int N, class V>
void ReadVector(const JsonReader& r, V& out, const char* expected) {
  if (!r.Json().is_array() || r.Json().size() != N) r.Fail(expected + Found(r.Json()));
  for (int i = 0; i < N; ++i) out[i] = r.At(static_cast<size_t>(i)).As<float>();
}
}  // namespace

void ReadJson(const JsonReader& r, glm::vec2& out) { ReadVector<2>(r, out, "a 2D vector [x, y]"); }
void ReadJson(const JsonReader& r, glm::vec3& out) { ReadVector<3>(r, out, "a vector [x, y, z]"); }
void ReadJson(const JsonReader& r, glm::vec4& out) { ReadVector<4>(r, out, "a vector [x, y, z, w]"); }

}  // namespace mf
