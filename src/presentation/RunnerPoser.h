#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "presentation/RunnerPoses.h"

namespace sf {
class Animator;
}

/// Poses a runner model's body from its animator's current clip and time, after the animators
/// have advanced: the run swings arms and legs, idle breathes, a fall topples the body, an
/// attack lunges, the goal dances and death lies down. A held animator (speed 0) holds the
/// pose. Changes of clip blend over `blendTime`.
///
/// The body is the child named "Look" (or "Body", "Rig", "Visual"): it turns about the model's
/// feet, so the physics body on the model's own node is never moved. Its children named
/// "Torso" ("Chest", "Spine"), "Head", "ArmL"/"ArmR" and "LegL"/"LegR" (also "LeftArm",
/// "Arm_L", ...) are the limbs; each turns about its joint, found from its mesh (the top of an
/// arm or leg, the bottom of the torso and the head). The body's other meshes follow the
/// nearest limb (shoes their leg, a belt the torso). Missing limbs are skipped.
class RunnerPoser : public sf::Component {
public:
    SF_COMPONENT(RunnerPoser)

    /// The model's animator; the one on this node when unset.
    sf::Ref<sf::Animator> animator;
    /// Seconds a change of clip takes to blend in.
    float blendTime = 0.12f;

    RunnerPoser() = default;

    void LateUpdate() override;

    /// Finds the body and its limbs and takes their rest pose; done on first use.
    void Bind();
    /// Applies the pose of this moment, blending by `deltaTime` towards a new clip's.
    void Pose(float deltaTime);

    bool bound() const { return posing.isBound; }
    /// The body node, or null.
    sf::Node* body() const { return posing.bodyNode.get(); }
    /// The clip family posed last, and the pose applied.
    const std::string& family() const { return posing.currentFamily; }
    const RunnerPose& appliedPose() const { return posing.applied; }

private:
    enum Joint { kSpine, kHead, kArmL, kArmR, kLegL, kLegR, kJointCount };
    struct Part {
        sf::Ref<sf::Node> node;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int joint = kSpine;
    };
    struct JointPivot {
        bool present = false;
        glm::vec3 pivot{0.0f};  ///< in the body's frame
    };

    void Apply(const RunnerPose& pose);

    struct Posing {
        sf::Ref<sf::Node> bodyNode;
        glm::vec3 bodyRestPosition{0.0f};
        glm::quat bodyRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<Part> parts;
        JointPivot joints[kJointCount];
        bool isBound = false;
        std::string currentFamily;
        RunnerPose applied;
        RunnerPose blendFrom;
        float blendElapsed = 0.0f;
        bool blending = false;
    };
    sf::FreshOnCopy<Posing> posing;
};
