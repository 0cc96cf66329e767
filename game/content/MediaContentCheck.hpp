#pragma once

namespace mf {

// Joins `--check-content` with the files the engine reads beside the records: the text
// tables of i18n/ (English, the fallback, must be there), the mixer layout audio/Mixer.json
// and every sound under audio/, each decoded. At run time these faults only warn and fall
// back; the check names them as the first fault instead.
class MediaContentCheck {
public:
  static void Register();
};

}  // namespace mf
