#pragma once

namespace sf {

/// What the leak checker of the sanitized build overlooks in every program, the executable's
/// and the tests': SDL pulls in libdbus wherever there is a display (for the screen saver and
/// the input methods), and libdbus keeps one allocation for good. What the GL driver and the
/// other desktop libraries hold in their globals is not listed: it stays reachable while the
/// libraries stay mapped (KeepLibrariesMapped). Each program returns this from its own
/// `__lsan_default_suppressions`.
inline constexpr const char* kLeakSuppressions = "leak:libdbus-1.so\n";

}  // namespace sf
