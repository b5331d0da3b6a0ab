#pragma once

namespace sf {

/// Initialises libsodium once per process (safe from any thread); aborts when the library
/// cannot start, as no record could then be sealed or opened safely.
void EnsureSodium();

}  // namespace sf
