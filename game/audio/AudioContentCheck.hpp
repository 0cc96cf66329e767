#pragma once

namespace mf {

// The sound's part of `--check-content`: the sound service's and the music player's files,
// the mixer layout, and every clip the sound records name and every song, decoded whole.
// The first fault is one line naming the file.
class AudioContentCheck {
public:
  // Joins the content check; call before it runs (from main).
  static void Register();
};

}  // namespace mf
