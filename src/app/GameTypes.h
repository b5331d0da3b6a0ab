#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers every type the game's content files use: the application object, the match, the
/// runners, the camera rig and transition cover, the HUD and the audio sources.
void RegisterGameTypes(sf::TypeRegistry& registry);
