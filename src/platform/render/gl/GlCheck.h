#pragma once

namespace sf::gl {

/// Logs and clears pending GL errors, naming the step that left them. Debug builds only;
/// release builds do not stall the pipeline on glGetError.
#ifndef NDEBUG
void CheckErrors(const char* where);
#else
inline void CheckErrors(const char*) {}
#endif

/// Counts errors logged by CheckErrors since the process started (for tests).
int ErrorCount();

}  // namespace sf::gl
