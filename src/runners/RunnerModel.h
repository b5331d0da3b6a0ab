#pragma once
#include "runners/Model.h"

/// A model with the sprint: for `skillDuration` seconds it runs `additionalSpeed` faster.
class RunnerModel : public Model {
public:
    SF_COMPONENT(RunnerModel)

    float skillDuration = 3.0f;    ///< seconds
    float additionalSpeed = 2.0f;  ///< units per second on top of the base speed
    float currentDuration = 0.0f;  ///< seconds into the sprint
    float baseSpeed = 3.5f;        ///< the speed the model was created with
    bool onSkill = false;          ///< sprinting now

    void Awake() override;
    void Update() override;

    /// Starts the sprint from the base speed, so it never stacks with itself.
    void OnSprint();
};
