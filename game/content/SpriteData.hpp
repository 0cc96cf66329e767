#pragma once
#include <string>

namespace mf {

// An image the interface shows, by id from sprites/Sprites.json: either a sprite the
// renderer draws in code (Procedural, one of the declared procedural names) or a PNG file
// under sprites/ (File, e.g. "sprites/hammer.png"; checked to exist at load).
class SpriteData {
public:
  const std::string& Id() const { return _id; }
  const std::string& Procedural() const { return _procedural; }
  // Resource path of the PNG with extension, relative to the content root; empty when procedural.
  const std::string& File() const { return _file; }
  bool IsProcedural() const { return !_procedural.empty(); }

private:
  friend class ContentDatabase;
  std::string _id;
  std::string _procedural;
  std::string _file;
};

}  // namespace mf
