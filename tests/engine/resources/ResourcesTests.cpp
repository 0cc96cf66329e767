/*
 * Checks that content is read only from inside a root folder and that faults come back as text of
 * the form file, JSON pointer, expectation. Tests that need files build a TempRoot, and ErrorOf
 * turns a thrown ContentError into its text for comparison. Resources covers paths, listing,
 * parsing and the choice of root; JsonReader then reads typed fields from parsed JSON, extending
 * the pointer through Child and At and remembering which fields were asked for. Messages are
 * compared literally, so rewording one means changing its expected text here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"

using namespace mf;
namespace fs = std::filesystem;

namespace {

// A scratch content root with helpers to write files into it.
class TempRoot {
public:
  // The random suffix keeps test runs from sharing a directory. The content root is a subfolder of
  // it, so a test can also put files outside the root and still have them removed with the rest.
  TempRoot() {
    std::random_device rd;
    _dir = fs::temp_directory_path() / ("mf_resources_" + std::to_string(rd()));
    fs::create_directories(_dir / "root");
  }
  ~TempRoot() { fs::remove_all(_dir); }
  fs::path Root() const { return _dir / "root"; }
  fs::path Outside() const { return _dir; }
  // An ofstream does not create folders, so the parents are made first. The stream is a temporary
  // that closes at the end of its statement, which puts the text on disk before the caller reads
  // it back.
  void Write(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

private:
  fs::path _dir;
};

// Runs f and returns the message it failed with. A call that does not throw gives "no error",
// which then shows up as a plain mismatch; an exception of another type is not caught and fails
// the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Resources, SafePaths) {
  for (const char* ok : {"Settings/Settings Facade", "coins/Coin 8", "a", "a.b/c_d"})
    EXPECT_TRUE(Resources::IsSafePath(ok)) << ok;
  // Besides absolute paths and "..", this refuses empty and "." segments, a trailing slash,
  // backslashes, a colon and control characters such as a newline.
  for (const char* bad :
       {"", "/etc/passwd", "../x", "a/../b", "a/..", "..", "a//b", "a/./b", "./a", "a/", "a\\b", "C:stuff", "a\nb"})
    EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
}

TEST(Resources, LoadsByResourcePathAndRefusesEverythingElse) {
  TempRoot t;
  t.Write(t.Root() / "Settings/Settings Facade.json", R"({"A": 1})");
  t.Write(t.Outside() / "secret.json", R"({"B": 2})");
  // Resource paths carry no extension: Load adds ".json", which is why the messages below name
  // "../secret.json" for "../secret".
  EXPECT_EQ(Resources::Load(t.Root(), "Settings/Settings Facade")["A"], 1);

  EXPECT_EQ(ErrorOf([&] { (void)Resources::Load(t.Root(), "../secret"); }),
            "../secret.json: /: a resource path inside the content root (relative, no \"..\", no backslash)");
  // The 5 is the length of ".json": the message has to start right after the absolute path with
  // its extension. If the text is absent, find gives npos and the comparison fails.
  EXPECT_EQ(
      ErrorOf([&] { (void)Resources::Load(t.Root(), (t.Outside() / "secret").string()); }).find(": /: a resource path"),
      (t.Outside() / "secret").string().size() + 5);
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text, whatever follows it.
  EXPECT_EQ(ErrorOf([&] {
              (void)Resources::Load(t.Root(), "Settings/Missing");
            }).rfind("Settings/Missing.json: /: an existing file", 0),
            0u);

  // A link inside the root that leads out of it is refused like "..".
  fs::create_symlink(t.Outside() / "secret.json", t.Root() / "link.json");
  EXPECT_FALSE(Resources::Exists(t.Root(), "link"));
  EXPECT_NE(
      ErrorOf([&] { (void)Resources::Load(t.Root(), "link"); }).find("link.json: /: a file inside the content root"),
      std::string::npos);
}

TEST(Resources, ListsResourcePathsSorted) {
  TempRoot t;
  t.Write(t.Root() / "coins/b.json", "{}");
  t.Write(t.Root() / "coins/a.json", "{}");
  t.Write(t.Root() / "coins/sub/c.json", "{}");
  t.Write(t.Root() / "coins/notes.txt", "");
  // The listing goes into subfolders, drops the extension and skips notes.txt. b was written
  // before a, so the order comes from sorting and not from creation.
  EXPECT_EQ(Resources::List(t.Root(), "coins"), (std::vector<std::string>{"coins/a", "coins/b", "coins/sub/c"}));
  EXPECT_TRUE(Resources::List(t.Root(), "missing").empty());
}

TEST(Resources, ParseFaultsNameFileAndPointer) {
  // The object counts as a level too, so MaxDepth arrays inside it go one level over the limit.
  // The fault is reported at the innermost array: "/A" is the first array and each "/0" goes one
  // deeper, hence MaxDepth - 1 of them. The string fine has the same arrays without the object,
  // sits exactly on the limit and must parse.
  std::string deep = R"({"A": )" + std::string(Resources::MaxDepth, '[') + std::string(Resources::MaxDepth, ']') + "}";
  std::string deepPointer = "/A";
  for (int i = 0; i < Resources::MaxDepth - 1; ++i) deepPointer += "/0";
  std::string fine = std::string(Resources::MaxDepth, '[') + std::string(Resources::MaxDepth, ']');

  // In {"A": 1,} the closing brace after the comma is the ninth character, hence column 9. A "/"
  // inside a field name is written "~1" in a pointer, so the repeated "x/y" in element 1 becomes
  // /A/1/x~1y. 1e400 is too large for a double, and a lone 0xff byte is not UTF-8; both count as
  // invalid JSON.
  struct Case {
    std::string Text;
    std::string Expected;  // prefix of the error line
  } cases[] = {
      {R"({"A": 1,})", "f.json: /: valid JSON (parse error at line 1, column 9"},
      {R"({"A": {"B": 1, "B": 2}})", "f.json: /A/B: a field named once (\"B\" appears twice)"},
      {R"({"A": [{}, {"x/y": 1, "x/y": 1}]})", "f.json: /A/1/x~1y: a field named once"},
      {deep, "f.json: " + deepPointer + ": at most 64 nested arrays and objects"},
      {"[1e400]", "f.json: /: valid JSON"},
      {"\xff", "f.json: /: valid JSON"},
  };
  for (auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { (void)Resources::Parse(c.Text, "f.json"); }).substr(0, c.Expected.size()), c.Expected)
        << c.Text.substr(0, 40);
  EXPECT_NO_THROW((void)Resources::Parse(fine, "f.json"));
  // Spaces alone are not valid JSON either, so getting the size message shows that the length is
  // checked before parsing.
  EXPECT_EQ(ErrorOf([] {
              (void)Resources::Parse(std::string(Resources::MaxFileBytes + 1, ' '), "big.json");
            }).rfind("big.json: /: a file of at most", 0),
            0u);
}

TEST(JsonReader, TypedReadsExtendThePointer) {
  auto json = nlohmann::json::parse(R"({
    "Duration": 0.5, "Count": 3, "Flag": true, "Name": "x", "Pos": [1, 2, 3], "Tint": [1, 0.5, 0],
    "Outer": {"Inner": {"Value": 7}}, "List": [1, 2, "three"], "a/b": {"c~d": "z"}, "Null": null
  })");
  JsonReader r(json, "f.json");
  // A leading slash is accepted: "/Duration" reads the same field as "Duration" would.
  EXPECT_FLOAT_EQ(r.Float("/Duration", 1.f), 0.5f);
  EXPECT_FLOAT_EQ(r.Float("Missing", 1.f), 1.f);
  EXPECT_FLOAT_EQ(r.Float("Null", 2.f), 2.f);  // null reads as absent
  EXPECT_EQ(r.Required<int32_t>("Count"), 3);
  EXPECT_TRUE(r.Bool("Flag"));
  EXPECT_EQ(r.String("Name"), "x");
  EXPECT_EQ(r.Required<glm::vec3>("Pos"), glm::vec3(1, 2, 3));
  // The array has three channels, so alpha is filled in as 1.
  EXPECT_EQ(r.Color("Tint"), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(r.Child("Outer").Child("Inner").Required<int32_t>("Value"), 7);
  EXPECT_EQ(r.Child("Outer").Child("Inner").Pointer(), "/Outer/Inner");
  // Child takes the field name as it stands in the file; only the pointer escapes it, "/" as "~1"
  // and "~" as "~0".
  EXPECT_EQ(r.Child("a/b").Child("c~d").Pointer(), "/a~1b/c~0d");

  // The reads are wrapped in functions so that they run inside ErrorOf in the loop below. An
  // absent field and a null one are both refused when required, but only null adds what was found.
  // 0.5 is not rounded to an integer, a bad list element is named by its index, and an index past
  // the end is reported at the array itself.
  struct Case {
    std::function<void()> Read;
    std::string Expected;
  } cases[] = {
      {[&] { (void)r.Required<int32_t>("Missing"); }, "f.json: /Missing: a required field \"Missing\""},
      {[&] { (void)r.Required<int32_t>("Null"); }, "f.json: /Null: a required field \"Null\" (found null)"},
      {[&] { (void)r.Required<int32_t>("Name"); }, "f.json: /Name: an integer (found a string)"},
      {[&] { (void)r.Required<int32_t>("Duration"); }, "f.json: /Duration: an integer (found a number)"},
      {[&] { (void)r.Child("Outer").Child("Inner").Required<std::string>("Value"); },
       "f.json: /Outer/Inner/Value: a string (found an integer)"},
      {[&] { (void)r.Required<std::vector<int32_t>>("List"); }, "f.json: /List/2: an integer (found a string)"},
      {[&] { (void)r.Required<glm::vec2>("Pos"); }, "f.json: /Pos: a 2D vector [x, y] (found an array)"},
      {[&] { (void)r.Child("Pos").At(5); }, "f.json: /Pos: an array of more than 5 elements"},
      {[&] { (void)r.Child("Name").Child("X"); }, "f.json: /Name: an object (found a string)"},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorOf(c.Read), c.Expected);
}

TEST(JsonReader, RangesColoursEnumsAndUnknownFields) {
  auto json = nlohmann::json::parse(R"({
    "Big": 3000000000, "Bright": [1.5, 0, 0, 1], "Short": [1, 1], "Kind": "Blue", "Typo": 1, "// note": "ok"
  })");
  JsonReader r(json, "f.json");
  enum class Hue { Red, Green };
  // 3000000000 is above the int32_t maximum of 2147483647 but fits in 64 bits, so the same field
  // fails here and reads correctly on the next line.
  EXPECT_EQ(ErrorOf([&] { (void)r.Required<int32_t>("Big"); }), "f.json: /Big: a 32-bit integer");
  EXPECT_EQ(r.Required<int64_t>("Big"), 3000000000LL);
  // A channel out of range is reported at that channel, while a wrong number of channels is
  // reported at the whole array.
  EXPECT_EQ(ErrorOf([&] { (void)r.Color("Bright"); }),
            "f.json: /Bright/0: a colour [r, g, b, a] with channels in 0..1");
  EXPECT_EQ(ErrorOf([&] { (void)r.Color("Short"); }),
            "f.json: /Short: a colour [r, g, b, a] with channels in 0..1 (found an array)");
  EXPECT_EQ(ErrorOf([&] {
              (void)r.Child("Kind").Enum<Hue>({{"Red", Hue::Red}, {"Green", Hue::Green}});
            }),
            "f.json: /Kind: one of Red, Green (found \"Blue\")");
  // Every field but "Typo" has been asked for; comments ("//...") are allowed.
  EXPECT_EQ(ErrorOf([&] { r.RejectUnknownFields(); }).rfind("f.json: /Typo: a known field (\"Typo\" is not one", 0),
            0u);
  (void)r.Has("Typo");
  // Has counts as asking for a field, so "Typo" is now known and nothing is left to reject.
  EXPECT_NO_THROW(r.RejectUnknownFields());
}

TEST(Resources, DefaultRootIsTheInstalledContentElseTheSourceTree) {
  TempRoot tree;
  const fs::path installed = tree.Outside() / "prefix" / "share" / "mintfall";
  const fs::path program = tree.Outside() / "prefix" / "bin" / "mintfall";
  const fs::path source = fs::path(MINTFALL_SOURCE_DIR) / "assets";
  // Not installed: a program whose prefix holds no content reads the source tree.
  EXPECT_EQ(Resources::FindDefaultRoot(program), source);
  // An empty program path has no prefix to look beside, so the source tree is used.
  EXPECT_EQ(Resources::FindDefaultRoot(fs::path()), source);
  // Creating the folder is enough to switch the answer; it holds no files.
  fs::create_directories(installed);
  EXPECT_EQ(Resources::FindDefaultRoot(program), installed);
  // Only beside the prefix: a share/mintfall elsewhere is not the program's.
  EXPECT_EQ(Resources::FindDefaultRoot(tree.Outside() / "other" / "bin" / "mintfall"), source);
}
