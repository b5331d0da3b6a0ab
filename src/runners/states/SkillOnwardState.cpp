/*
 * Tries the sprint from OnwardState's unfrozen hook; usability is tested first, so no chance is
 * drawn while the skill is not usable.
 */
#include "runners/states/SkillOnwardState.h"

#include "runners/SprintSkillEnemy.h"

SkillOnwardState::SkillOnwardState(SprintSkillEnemy* enemy) : OnwardState(enemy), sprinter(enemy) {}

void SkillOnwardState::OnUnfrozenUpdate() {
    if (sprinter->IsSkillUsable() && sprinter->CheckSkillChance())
        sprinter->OnUseSkill();
}
