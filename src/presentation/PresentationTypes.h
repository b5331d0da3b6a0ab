#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the presentation's content types: the camera rig (modes, groups, controller,
/// manager, shakers and presets), the transition cover, the post-processing looks and the
/// lobby stand, with the platform's rig and shake feedbacks under them.
void RegisterPresentationTypes(sf::TypeRegistry& registry);
