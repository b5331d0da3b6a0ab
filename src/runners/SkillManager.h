#pragma once
#include <cstdint>

/// Source of the skill prototypes a roster hands to its runners.
///
/// Only the skill kinds exist so far; the prototypes come with the skills themselves.
class SkillManager {
public:
    enum class SkillType : int32_t { None = 0, Throw = 1, Sprint = 2, Shield = 3, Slash = 4 };
};
