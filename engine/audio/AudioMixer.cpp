/*
 * Holds a tree of volume groups under Master, snapshots of their volumes, and named parameters
 * that pin one group's volume. TransitionTo copies start and end volumes into the groups, and Step
 * moves _snapshotDb between them. A pin is kept apart in _pinnedDb, which transitions do not
 * touch. FromJson builds all of this through the same Add and Expose calls that code uses; Load
 * falls back to a plain mixer on a content error, while CheckFile throws it.
 */
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"

namespace mf {

// An amplitude ratio, 10^(db / 20): 0 dB gives 1 and -20 dB gives 0.1. Values above MaxDb count as
// MaxDb.
float AudioMixer::DecibelsToGain(float db) {
  if (!(db > SilentDb)) return 0.f;  // also NaN
  return std::pow(10.f, std::min(db, MaxDb) / 20.f);
}

float AudioMixer::GainToDecibels(float gain) {
  // Written as a negated comparison so that NaN ends up here along with zero and negative gains,
  // for which the logarithm has no usable result. A gain of 0.1 gives 20 * -1 = -20 dB.
  if (!(gain > 1e-4f)) return SilentDb;
  return std::min(20.f * std::log10(gain), MaxDb);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  auto mixer = std::make_shared<AudioMixer>(Key{}, std::move(name));
  // The audio system gets a raw pointer, which the destructor has to withdraw before the mixer is
  // gone.
  AudioSystem::Get().Register(mixer.get());
  return mixer;
}

AudioMixer::AudioMixer(Key, std::string name) : _name(std::move(name)) {
  // Master is the one group without a parent. AddGroup demands a parent from this mixer, so the
  // groups it adds all lead back to Master.
  _groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr, 0.f));
}

AudioMixer::~AudioMixer() { AudioSystem::Get().Unregister(this); }

bool AudioMixer::Owns(const AudioMixerGroup* group) const {
  return std::any_of(_groups.begin(), _groups.end(), [&](auto& g) { return g.get() == group; });
}

// [SECTION] Groups

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent, float volumeDb) {
  if (name.empty() || FindGroup(name) || !parent || !Owns(parent.get())) return nullptr;
  // std::clamp would let NaN through, so it is replaced first.
  if (volumeDb != volumeDb) volumeDb = 0;
  volumeDb = std::clamp(volumeDb, SilentDb, MaxDb);
  auto group = std::make_shared<AudioMixerGroup>(name, parent, volumeDb);
  _groups.push_back(group);
  // Snapshots made earlier get an entry for the new group too, holding its initial volume.
  for (auto& s : _snapshots) s->_volumes[name] = volumeDb;
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : _groups)
    if (g->Name() == name) return g;
  return nullptr;
}

// [SECTION] Snapshots

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(const std::string& name) {
  if (name.empty() || FindSnapshot(name)) return nullptr;
  // The snapshot refers to its mixer weakly, so the two do not keep each other alive.
  // weak_from_this needs a mixer owned by a shared_ptr, as Create makes it.
  auto snapshot = std::make_shared<AudioMixerSnapshot>(name, weak_from_this());
  // Takes the volumes as they stand, in the middle of a transition as well, and leaves pinned
  // values out.
  for (auto& g : _groups) snapshot->_volumes[g->Name()] = g->_snapshotDb;
  _snapshots.push_back(snapshot);
  return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const {
  for (auto& s : _snapshots)
    if (s->Name() == name) return s;
  return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  if (snapshot.Mixer().get() != this) {
    Log::Warning("audio mixer '{}': snapshot '{}' belongs to another mixer; transition ignored", _name,
                 snapshot.Name());
    return;
  }
  _target = snapshot.Name();
  for (auto& g : _groups) {
    // Starts from the current volume, so interrupting a transition causes no jump: one stopped at
    // -10 dB goes on from -10. Both ends are copied, so changing the snapshot later does not alter
    // a transition under way.
    g->_fromDb = g->_snapshotDb;
    g->_toDb = snapshot.Volume(g->Name(), g->_snapshotDb);
  }
  _elapsed = 0;
  _duration = seconds > 0 ? seconds : 0;  // NaN too: at once
  _transitioning = true;
  // Applies an immediate change now instead of at the next Step.
  if (_duration == 0) Step(0);
}

void AudioMixer::Step(double realDelta) {
  if (!_transitioning) return;
  _elapsed += std::max(0.0, realDelta);
  double t = _duration > 0 ? std::min(1.0, _elapsed / _duration) : 1.0;
  // Linear in decibels, not in gain. From 0 to -20 dB over 2 seconds, t is 0.25 after half a
  // second and the volume is -5 dB.
  for (auto& g : _groups) g->_snapshotDb = static_cast<float>(g->_fromDb + (g->_toDb - g->_fromDb) * t);
  if (t >= 1.0) _transitioning = false;
}

// [SECTION] Exposed parameters

bool AudioMixer::ExposeParameter(const std::string& name, const std::string& group) {
  // Several parameters may name the same group; they then share its single pin, and the last
  // SetFloat wins.
  auto g = FindGroup(group);
  if (name.empty() || !g || _parameters.count(name)) return false;
  _parameters.emplace(name, std::move(g));
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
  auto it = _parameters.find(std::string(name));
  if (it == _parameters.end()) {
    // The insert succeeds only the first time, so a wrong name used every frame is logged once per
    // mixer.
    if (_warnedParameters.insert(std::string(name)).second)
      Log::Warning("audio mixer '{}': no exposed parameter named '{}'", _name, name);
    return false;
  }
  if (db != db) return false;
  // Step goes on changing _snapshotDb while the pin is set, so after ClearFloat the group has the
  // volume the transitions have reached by then, not the one from before the pin.
  it->second->_pinnedDb = std::clamp(db, SilentDb, MaxDb);
  return true;
}

// Leaves db untouched when it returns false, and unlike SetFloat logs nothing.
bool AudioMixer::GetFloat(std::string_view name, float& db) const {
  auto it = _parameters.find(std::string(name));
  if (it == _parameters.end()) return false;
  db = it->second->VolumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = _parameters.find(std::string(name));
  if (it == _parameters.end()) return false;
  it->second->_pinnedDb.reset();
  return true;
}

// [SECTION] JSON layout

namespace {
// Thrown by the layout readers and caught at the end of FromJson, so it does not reach callers. An
// empty Pointer means the whole document.
struct LayoutError {
  std::string Pointer;
  std::string Expected;
};

// A key as a JSON pointer token (RFC 6901).
std::string Token(const std::string& key) {
  // Escapes in one pass, so a "~" it has written is not escaped again: "a/b~c" becomes "a~1b~0c".
  std::string out;
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

float ReadDb(const nlohmann::json& value, const std::string& pointer) {
  // Checked as a double first: a value beyond float range would not convert.
  if (!value.is_number() || !(std::fabs(value.get<double>()) <= 1000.0))
    throw LayoutError{pointer, "a volume in decibels (a number from -1000 to 1000)"};
  return static_cast<float>(value.get<double>());
}

std::string ReadName(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    throw LayoutError{pointer, "a name (a non-empty string)"};
  return value.get<std::string>();
}
}  // namespace

// The order of the sections matters: snapshots copy the volumes of the groups present, parameters
// look groups up by name, and "start" needs the snapshots. When an entry is rejected, the
// exception releases the half-built mixer, whose destructor unregisters it.
std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& layout, const std::string& file,
                                                 std::string& error) {
  error.clear();
  try {
    if (!layout.is_object()) throw LayoutError{"", "an object with \"groups\", \"snapshots\" and \"parameters\""};
    std::string name = layout.contains("name") ? ReadName(layout["name"], "/name") : std::string("Mixer");
    auto mixer = Create(name);
    if (layout.contains("groups")) {
      const auto& groups = layout["groups"];
      if (!groups.is_array()) throw LayoutError{"/groups", "a list of groups"};
      for (size_t i = 0; i < groups.size(); ++i) {
        std::string at = "/groups/" + std::to_string(i);
        const auto& g = groups[i];
        if (!g.is_object()) throw LayoutError{at, "a group object with \"name\""};
        // A missing name reads as a JSON null, which ReadName rejects with the right pointer.
        std::string groupName = ReadName(g.value("name", nlohmann::json()), at + "/name");
        float db = g.contains("volume") ? ReadDb(g["volume"], at + "/volume") : 0.f;
        // Master already exists, so an entry for it only sets its volume; AddGroup would refuse
        // the name as a duplicate.
        if (groupName == "Master") {
          if (g.contains("parent")) throw LayoutError{at + "/parent", "no parent: Master is the root"};
          mixer->Master()->_snapshotDb = std::clamp(db, SilentDb, MaxDb);
          continue;
        }
        std::string parentName = g.contains("parent") ? ReadName(g["parent"], at + "/parent") : "Master";
        auto parent = mixer->FindGroup(parentName);
        if (!parent) throw LayoutError{at + "/parent", "the name of a group listed before it"};
        // Name and parent have been checked by now, so a name already in use is the one reason
        // left for a refusal.
        if (!mixer->AddGroup(groupName, parent, db)) throw LayoutError{at + "/name", "a group name not used before"};
      }
    }
    if (layout.contains("snapshots")) {
      const auto& snapshots = layout["snapshots"];
      if (!snapshots.is_array()) throw LayoutError{"/snapshots", "a list of snapshots"};
      for (size_t i = 0; i < snapshots.size(); ++i) {
        std::string at = "/snapshots/" + std::to_string(i);
        const auto& s = snapshots[i];
        if (!s.is_object()) throw LayoutError{at, "a snapshot object with \"name\""};
        auto snapshot = mixer->AddSnapshot(ReadName(s.value("name", nlohmann::json()), at + "/name"));
        if (!snapshot) throw LayoutError{at + "/name", "a snapshot name not used before"};
        // Groups a snapshot does not list keep the volumes AddSnapshot copied from the layout.
        if (!s.contains("volumes")) continue;
        if (!s["volumes"].is_object()) throw LayoutError{at + "/volumes", "an object of group name -> decibels"};
        for (auto& [groupName, db] : s["volumes"].items())
          if (!snapshot->SetVolume(groupName, ReadDb(db, at + "/volumes/" + Token(groupName))))
            throw LayoutError{at + "/volumes/" + Token(groupName), "the name of a group of this mixer"};
      }
    }
    if (layout.contains("parameters")) {
      const auto& parameters = layout["parameters"];
      if (!parameters.is_object()) throw LayoutError{"/parameters", "an object of parameter name -> group name"};
      for (auto& [param, group] : parameters.items())
        if (!mixer->ExposeParameter(param, ReadName(group, "/parameters/" + Token(param))))
          throw LayoutError{"/parameters/" + Token(param), "the name of a group of this mixer"};
    }
    if (layout.contains("start")) {
      auto start = mixer->FindSnapshot(ReadName(layout["start"], "/start"));
      if (!start) throw LayoutError{"/start", "the name of one of the snapshots"};
      mixer->TransitionTo(*start, 0);
    }
    return mixer;
  } catch (const LayoutError& e) {
    error = file + ": " + (e.Pointer.empty() ? "/" : e.Pointer) + ": " + e.Expected;
    return nullptr;
  }
}

void AudioMixer::CheckFile(const std::string& path, const std::string& name) {
  std::string error;
  // A mixer built only for the check is dropped at once. Errors from reading or parsing pass
  // straight to the caller.
  if (FromJson(Resources::Parse(Resources::ReadText(path, name), name), name, error)) return;
  // error is "name: /pointer: expected"
  std::string rest = error.substr(std::min(error.size(), name.size() + 2));
  // Splits the text FromJson composed. For the name "mix.json", 10 characters are skipped;
  // "/start: the name..." then gives the pointer "/start" and the rest as the message.
  const size_t colon = rest.find(": ");
  std::string pointer = colon == std::string::npos ? "" : rest.substr(0, colon);
  // FromJson prints the document root as "/", while ContentError is given an empty pointer for it.
  if (pointer == "/") pointer.clear();
  throw ContentError(name, pointer, colon == std::string::npos ? rest : rest.substr(colon + 2));
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
  std::string error;
  std::shared_ptr<AudioMixer> mixer;
  try {
    mixer = FromJson(Resources::Parse(Resources::ReadText(path, path), path), path, error);
  } catch (const ContentError& e) {
    error = e.what();
  }
  if (mixer) return mixer;
  Log::Warning("{}; using a plain mixer with only Master", error);
  mixer = Create("Mixer");
  // Code that sets "masterVolume" keeps working with the fallback mixer.
  mixer->ExposeParameter("masterVolume", "Master");
  return mixer;
}

}  // namespace mf
