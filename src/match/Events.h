#pragma once
#include "platform/core/Event.h"

/// Events shared by the match, the runners and the screens.
using IntEvent = sf::Event<int>;
using FloatEvent = sf::Event<float>;
