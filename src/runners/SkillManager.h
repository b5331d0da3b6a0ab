#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class Skill;

/// Source of the skill prototypes a roster hands to its runners.
class SkillManager {
public:
    enum class SkillType : int32_t { None = 0, Throw = 1, Sprint = 2, Shield = 3, Slash = 4 };

    /// Creates one prototype of each skill.
    SkillManager();
    ~SkillManager();
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    /// A clone of the first prototype of that type; null for None or an unknown type.
    std::unique_ptr<Skill> Find(SkillType type) const;

private:
    std::vector<std::unique_ptr<Skill>> skills;
};
