#pragma once
#include <string>

namespace mf {

// A song on disk (OGG Vorbis), read a little at a time: the music is streamed while it
// plays, never decoded whole into memory.
class MusicFile {
public:
  // The song's length in seconds from its headers; false with `error` set (naming the file)
  // when it is missing or not a readable OGG Vorbis file.
  static bool Length(const std::string& path, float& seconds, std::string& error);
  // Decodes the whole song in small blocks and throws the samples away: false with `error`
  // set at the first damaged block (the content check).
  static bool Check(const std::string& path, std::string& error);
};

}  // namespace mf
