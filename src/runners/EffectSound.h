#pragma once
#include <string>

/// Plays a short effect clip through the application object at a pitch between 0.9 and 1.1,
/// with at most `maxSimultaneousCount` copies of it sounding at once. Does nothing once the
/// application object is gone.
void PlayEffectSound(const std::string& name, int maxSimultaneousCount);
