#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace mf {

class ContentDatabase;
class World;
struct LevelCatalogue;

// The review sheet of `mintfall --gallery FILE`: every ordinary coin kind in evolution
// order, then every obstacle and unique coin, each in its own square cell with its name,
// three cells a row, on the background colour of the first level's palette. Coins lie
// face up in the middle of their cells, seen from straight above.
class CoinGallery {
public:
  static constexpr int CellPixels = 180;
  static constexpr int Columns = 3;
  // A coin's width against its cell's side.
  static constexpr float CoinFill = 0.7f;

  struct Entry {
    std::string Name;
    std::string CoinId;     // a coin kind; empty for an obstacle on a slot
    std::string Obstacle;   // "Ice", "Ice, cracked", "Lock", "Barrel"
    bool Mergeable = false;
  };

  // The cells in sheet order. Throws ContentError on bad content.
  static std::vector<Entry> Entries(ContentDatabase& content);
  // Builds the sheet into `world`; returns its size in pixels.
  static glm::ivec2 Build(World& world, ContentDatabase& content, const LevelCatalogue& catalogue);
  // Runs a window just long enough to draw the sheet and write it as a PNG at `path`.
  // Exit status as for the game: 0, or 1 when no window or picture could be made.
  static int Write(const std::string& path);
};

}  // namespace mf
