/*
 * Turns a JSON document into the sound settings, checking fields as it reads them. Read throws at
 * the first fault, while Load catches that and falls back to the defaults with a warning. The
 * defaults come from the struct's own initialisers, which Read also passes as the values for
 * absent optional fields.
 */
#include "game/audio/AudioManagerSettings.hpp"

#include <exception>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"

namespace mf {

AudioManagerSettings AudioManagerSettings::Load(const std::string& resourcePath) {
  AudioManagerSettings out;
  try {
    // Read fills an object of its own and the assignment happens only if it returns, so a fault
    // halfway leaves all the defaults in place, not a mixture.
    out = Read(Resources::Load(resourcePath), Resources::FileName(resourcePath));
  } catch (const std::exception& e) {
    Log::Warning("{}; the sound plays with default limits", e.what());
  }
  return out;
}

AudioManagerSettings AudioManagerSettings::Read(const nlohmann::json& json, const std::string& file) {
  {
    JsonReader r(json, file);
    AudioManagerSettings read;
    read.Mixer = r.String("Mixer", read.Mixer);
    if (!Resources::IsSafePath(read.Mixer)) r.Fail("Mixer", "a file inside the content root");
    read.DefaultSoundsLimit = r.Int("DefaultSoundsLimit", read.DefaultSoundsLimit);
    read.SnapshotTransitionDuration = r.Float("SnapshotTransitionDuration", read.SnapshotTransitionDuration);
    if (auto rows = r.Find("AudioClipLimits"))
      for (const JsonReader& row : rows->Elements()) {
        read.AudioClipLimits.push_back({row.Required<std::string>("AudioClip"), row.Required<int32_t>("Limit")});
        row.RejectUnknownFields();
      }
    if (auto rows = r.Find("Snapshots"))
      for (const JsonReader& row : rows->Elements()) {
        const JsonReader type = row.Child("Type");
        auto parsed = AudioMixerSnapshotTypeFromName(type.As<std::string>());
        // An unknown name fails on the Type field itself, before the row is added.
        if (!parsed) type.Fail("one of None, Default, Menu, Resume");
        read.Snapshots.push_back({*parsed, row.Required<std::string>("Snapshot")});
        row.RejectUnknownFields();
      }
    r.RejectUnknownFields();
    return read;
  }
}

}  // namespace mf
