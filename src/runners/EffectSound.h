#pragma once
#include <string_view>

/// Plays a short effect clip through the application object at a pitch between 0.9 and 1.1,
/// with at most `maxSimultaneousCount` copies of it sounding at once. Does nothing once the
/// application object is gone.
void PlayEffectSound(std::string_view name, int maxSimultaneousCount);
