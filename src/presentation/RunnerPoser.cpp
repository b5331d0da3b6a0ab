/*
 * Turns the animator's current clip into limb transforms in each LateUpdate. Bind records the rest
 * transforms and joint pivots before the first pose. Pose then asks PoseFor for the clip's pose at
 * the current time, blends towards it after a change of family, and hands the result to Apply.
 * Apply starts from the recorded rest, not from what the nodes hold, so turns do not add up from
 * frame to frame.
 */
#include "presentation/RunnerPoser.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace {

/// Lower case without separators: "Arm_L", "arm.l" and "ArmL" all read "arml".
std::string Simplify(std::string_view name) {
    std::string out;
    // The casts matter for names outside ASCII: a plain char may be negative there, which isalnum
    // and tolower do not accept.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool OneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// The joint a limb's name stands for, or -1.
int JointOf(const std::string& name, int spine, int head, int armL, int armR, int legL, int legR) {
    if (OneOf(name, {"torso", "chest", "spine"}))
        return spine;
    if (name == "head")
        return head;
    if (OneOf(name, {"arml", "leftarm", "larm"}))
        return armL;
    if (OneOf(name, {"armr", "rightarm", "rarm"}))
        return armR;
    if (OneOf(name, {"legl", "leftleg", "lleg"}))
        return legL;
    if (OneOf(name, {"legr", "rightleg", "rleg"}))
        return legR;
    return -1;
}

/// A turn about a pivot point.
struct PivotTurn {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pivot{0.0f};
    // The pivot itself stays put. With the pivot at (0, 1, 0) and a turn of 90 degrees about x,
    // the point (0, 0, 0) goes to (0, 1, -1).
    glm::vec3 Point(const glm::vec3& p) const { return pivot + rotation * (p - pivot); }
};

glm::quat Euler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}

/// The left side mirrors the right: yaw and roll change sign.
glm::vec3 Mirror(const glm::vec3& degrees) {
    return {degrees.x, -degrees.y, -degrees.z};
}

}  // namespace

void RunnerPoser::LateUpdate() {
    Pose(engine().deltaTime());
}

// Whatever transforms the nodes have now become the rest pose, so call this while the model is
// unposed.
void RunnerPoser::Bind() {
    posing.isBound = true;
    posing.parts.clear();
    for (JointPivot& j : posing.joints)
        j = {};
    if (!animator)
        animator = node()->GetComponent<sf::Animator>();

    sf::Node* found = nullptr;
    for (const auto& child : node()->children())
        if (OneOf(Simplify(child->name()), {"look", "body", "rig", "visual"})) {
            found = child.get();
            break;
        }
    posing.bodyNode = found;
    if (!found)
        return;
    posing.bodyRestPosition = found->localPosition();
    posing.bodyRestRotation = found->localRotation();

    // Limbs first, then the other meshes, which follow the nearest limb.
    std::vector<sf::Node*> loose;
    for (const auto& child : found->children()) {
        sf::Node* n = child.get();
        const int joint = JointOf(Simplify(n->name()), kSpine, kHead, kArmL, kArmR, kLegL, kLegR);
        if (joint < 0) {
            if (n->GetComponent<sf::MeshRenderer>())
                loose.push_back(n);
            continue;
        }
        posing.parts.push_back({n, n->localPosition(), n->localRotation(), joint});
        // If two nodes name the same joint, both become parts, but the later one's pivot serves
        // for both.
        JointPivot& pivot = posing.joints[joint];
        pivot.present = true;
        pivot.pivot = n->localPosition();
        if (const sf::MeshRenderer* mesh = n->GetComponent<sf::MeshRenderer>()) {
            // Arms and legs hang from the top of their mesh (the centre of a capsule's cap);
            // the torso and the head sit on the bottom of theirs.
            const glm::vec3 size = mesh->size * n->localScale();
            // For an arm of size 0.2 x 0.8 x 0.2 this gives 0.4 - 0.1 = 0.3 above the mesh's
            // centre.
            float along = 0.0f;
            if (joint == kSpine || joint == kHead)
                along = -0.5f * size.y;
            else
                along = 0.5f * size.y - 0.5f * std::min(size.x, size.z);
            pivot.pivot = n->localPosition() +
                          n->localRotation() * (mesh->offset + glm::vec3(0.0f, along, 0.0f));
        }
    }
    // Taken before loose meshes join the same list, so they are matched against real limbs and not
    // against each other.
    const size_t limbCount = posing.parts.size();
    for (sf::Node* n : loose) {
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < limbCount; ++i) {
            const float d = glm::distance(n->localPosition(), posing.parts[i].restPosition);
            if (d < best) {
                best = d;
                nearest = posing.parts[i].joint;
            }
        }
        // With no limbs at all, nearest stays -1 and the mesh just moves with the body.
        if (nearest >= 0)
            posing.parts.push_back({n, n->localPosition(), n->localRotation(), nearest});
    }
}

void RunnerPoser::Pose(float deltaTime) {
    if (!posing.isBound)
        Bind();
    const sf::Animator* anim = animator.get();
    const sf::AnimationClip* clip = anim ? anim->GetCurrentClip(0) : nullptr;
    if (!clip || !posing.bodyNode)
        return;
    const RunnerPose target = PoseFor(clip->poseName(), anim->GetTime(0), clip->length);
    // Families are compared, not clips, so two clips with the same pose name pass from one to the
    // other without a blend.
    if (clip->poseName() != posing.currentFamily) {
        // Blend from what shows now; the very first pose shows at once.
        posing.blending = !posing.currentFamily.empty() && blendTime > 0.0f;
        // The applied pose may itself be half blended, so a change in the middle of a blend
        // continues without a jump.
        posing.blendFrom = posing.applied;
        posing.blendElapsed = 0.0f;
        posing.currentFamily = clip->poseName();
    }
    RunnerPose pose = target;
    if (posing.blending) {
        posing.blendElapsed += std::max(0.0f, deltaTime);
        const float t = std::clamp(posing.blendElapsed / blendTime, 0.0f, 1.0f);
        // The target is worked out anew each frame, so the new clip keeps moving during the blend.
        // With a blendTime of 0.12 and 0.03 elapsed, t is 0.25 and the eased weight about 0.16.
        pose = Blend(posing.blendFrom, target, t * t * (3.0f - 2.0f * t));
        posing.blending = t < 1.0f;
    }
    Apply(pose);
}

void RunnerPoser::Apply(const RunnerPose& pose) {
    posing.applied = pose;
    sf::Node* bodyN = posing.bodyNode.get();
    bodyN->SetLocalPosition(posing.bodyRestPosition + pose.bodyOffset);
    bodyN->SetLocalRotation(posing.bodyRestRotation * Euler(pose.body));

    PivotTurn turns[kJointCount];
    // The order must match the Joint enum, which indexes this array. Left limbs use the right
    // side's signs: an armL roll of 5 is applied as -5.
    const glm::vec3 angles[kJointCount] = {pose.spine, pose.head,         Mirror(pose.armL),
                                           pose.armR,  Mirror(pose.legL), pose.legR};
    for (int j = 0; j < kJointCount; ++j)
        turns[j] = {Euler(angles[j]), posing.joints[j].pivot};

    for (const Part& part : posing.parts) {
        sf::Node* n = part.node.get();
        if (!n)
            continue;
        glm::vec3 p = part.restPosition;
        glm::quat r = part.restRotation;
        const PivotTurn& own = turns[part.joint];
        p = own.Point(p);
        // Multiplying from the left turns the limb about the body's axes, whatever its own rest
        // rotation.
        r = own.rotation * r;
        // The head and the arms ride on the spine.
        const bool upper = part.joint == kHead || part.joint == kArmL || part.joint == kArmR;
        // The limb's own turn comes first because its pivot is recorded in the unturned body; the
        // spine then carries the result along. Without a torso there is no spine pivot to turn
        // about, so the step is skipped.
        if (upper && posing.joints[kSpine].present) {
            const PivotTurn& spine = turns[kSpine];
            p = spine.Point(p);
            r = spine.rotation * r;
        }
        n->SetLocalPosition(p);
        n->SetLocalRotation(r);
    }
}
