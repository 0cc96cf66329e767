/*
 * Logs a null service's line on the first call and stays silent afterwards.
 */
#include "game/services/NotConnected.hpp"

#include "engine/platform/Log.hpp"

namespace mf {

void NotConnected::Say() {
  if (_said) return;
  _said = true;
  Log::Info("{}", _line);
}

}  // namespace mf
