#pragma once
#include <string>

namespace mf {

class SoundBuffer;

// Compresses a buffer to an OGG Vorbis file (mono, the generator's rate) through libvorbisenc:
// songs ship compressed and stream as they play. `quality` is Vorbis VBR quality, -0.1..1.
// False when the file cannot be written or the encoder refuses.
bool WriteOgg(const SoundBuffer& sound, const std::string& path, float quality = 0.4f);

}  // namespace mf
