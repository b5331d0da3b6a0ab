#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the reward panels (the box opener, the gold panel, the bonus offer and its panel)
/// and the reward box's look for content files.
void RegisterRewardPanelTypes(sf::TypeRegistry& registry);
