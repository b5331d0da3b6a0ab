#pragma once
#include "platform/render/KeepLibrariesMapped.h"

namespace sftest {
using sf::KeepLibrariesMapped;
}  // namespace sftest
