#pragma once
#include <string>

namespace mf {

// One line on the program's log for render and font faults (missing font, unreadable
// texture, shader that does not compile). Each distinct message is written once.
void RenderWarning(const std::string& message);

}  // namespace mf
