/*
 * Checks the game's sound content and throws a ContentError at the first fault. CheckAudio goes
 * from the audio settings to the mixer they name, then through the clips of each sound record and
 * last through the playlist. Register hands that function to the content check under the name
 * "audio". Decoders report a fault as one line of text, which Throw splits into the parts of an
 * error and Detail trims for quoting inside another message.
 */
#include "game/audio/AudioContentCheck.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/MusicFile.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "game/audio/AudioManagerSettings.hpp"
#include "game/audio/MusicPlayerSettings.hpp"
#include "game/audio/SoundClips.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SoundProfile.hpp"

namespace mf {

namespace {

// "file: /pointer: expected" back into its parts, for errors made as one line.
[[noreturn]] void Throw(const std::string& line, const std::string& fallbackFile) {
  // "a.json: /Groups: a list" gives the file "a.json", the pointer "/Groups" and the expectation
  // "a list". A further ": " stays in the last part.
  const size_t first = line.find(": ");
  const size_t second = first == std::string::npos ? std::string::npos : line.find(": ", first + 2);
  if (second == std::string::npos) throw ContentError(fallbackFile, "/", line);
  throw ContentError(line.substr(0, first), line.substr(first + 2, second - first - 2), line.substr(second + 2));
}

// A decoder's line without the file name it starts with and the fallback it ends with.
std::string Detail(const std::string& error, const std::string& file) {
  std::string out = error;
  if (out.rfind(file + ": ", 0) == 0) out.erase(0, file.size() + 2);
  const std::string fallback = "; the clip stays silent";
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  if (out.size() >= fallback.size() && out.compare(out.size() - fallback.size(), fallback.size(), fallback) == 0)
    out.erase(out.size() - fallback.size());
  return out;
}

void CheckAudio(ContentDatabase& db) {
  const std::filesystem::path& root = db.Root();
  const AudioManagerSettings settings =
      AudioManagerSettings::Read(db.Document("audio/Audio Manager"), Resources::FileName("audio/Audio Manager"));
  std::string error;
  const std::string mixerFile = settings.Mixer;
  // Cuts five characters, the length of ".json", as documents are asked for without it:
  // "audio/Mixer.json" becomes "audio/Mixer".
  const std::string mixerResource = mixerFile.size() > 5 ? mixerFile.substr(0, mixerFile.size() - 5) : mixerFile;
  if (!AudioMixer::FromJson(db.Document(mixerResource), mixerFile, error)) Throw(error, mixerFile);

  for (const std::string& id : db.Ids("sounds")) {
    const SoundProfile& profile = db.Sound(id);
    for (size_t i = 0; i < profile.AudioClips().size(); ++i) {
      const std::string& clip = profile.AudioClips()[i];
      const std::string file = SoundClips::FileOf(clip, root);
      if (file.empty())
        throw ContentError(Resources::FileName("sounds/" + id), "/AudioClips/" + std::to_string(i),
                           "a clip in audio/ (neither audio/" + clip + ".ogg nor audio/" + clip + ".wav exists)");
      AudioClipPtr decoded = AudioClip::Decode(file, error);
      // A clip can decode without an error and still hold no sound, so both are tested. The order
      // matters: the clip is only looked at when there was no error.
      if (!error.empty() || decoded->IsSilent())
        throw ContentError(file, "/",
                           "a readable sound clip" + (error.empty() ? std::string(" with samples") : " (" + Detail(error, file) + ")"));
    }
  }

  const MusicPlayerSettings music =
      MusicPlayerSettings::Read(db.Document("audio/Music Player"), Resources::FileName("audio/Music Player"));
  for (size_t i = 0; i < music.Songs.size(); ++i) {
    const std::string path = (root / "audio" / (music.Songs[i] + ".ogg")).string();
    if (!MusicFile::Check(path, error))
      throw ContentError(path, "/", "an undamaged OGG Vorbis song (" + Detail(error, path) + ")");
  }
}

}  // namespace

void AudioContentCheck::Register() { ContentCheck::AddCheck("audio", CheckAudio); }

}  // namespace mf
