#include "ui/UIRewardBoxLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// The dimmed screen while the box is up.
constexpr float kBackdrop = 0.8f;
/// The event on which the falling box lands (and the drop sound plays).
constexpr std::string_view kLandEvent = "idle_to_spawn22";
/// The coins' burst: speed (canvas units per second) and pull down.
constexpr float kCoinSpeed = 1500.0f;
constexpr float kCoinGravity = 2600.0f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float EaseOut(float u) {
    u = Clamp01(u);
    return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
}

glm::vec2 AnchoredPosition(const sf::Node* node) {
    const auto* rt = node ? node->GetComponent<sf::ui::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition : glm::vec2(0.0f);
}
void SetAnchoredPosition(sf::Node* node, glm::vec2 position) {
    if (auto* rt = node ? node->GetComponent<sf::ui::RectTransform>() : nullptr)
        rt->anchoredPosition = position;
}
void SetScale(sf::Node* node, glm::vec2 scale) {
    if (node)
        node->SetLocalScale({scale.x, scale.y, 1.0f});
}
/// A part's opacity: its canvas group's when it has one, else its own graphic's.
void SetAlpha(sf::Node* node, float alpha) {
    if (!node)
        return;
    if (auto* group = node->GetComponent<sf::ui::CanvasGroup>())
        group->alpha = alpha;
    else if (auto* graphic = node->GetComponent<sf::ui::Graphic>())
        graphic->color.a = alpha;
}

}  // namespace

RewardBoxPose RewardBoxPose::At(std::string_view clipName, float seconds, float length,
                                float landTime, float dropHeight) {
    RewardBoxPose p;
    const float t = std::max(0.0f, seconds);
    if (clipName == "idle_to_spawn") {
        p.backdropAlpha = kBackdrop * Clamp01(t / 0.25f);
        if (t < landTime) {
            // Falls as under gravity, stretched by its speed; its shadow grows as it nears.
            const float u = t / landTime;
            p.bodyOffsetY = -dropHeight * (1.0f - u * u);
            p.bodyScale = {1.0f - 0.08f * u, 1.0f + 0.12f * u};
            p.shadowScale = 0.3f + 0.7f * u;
            p.shadowAlpha = u;
        } else {
            // Lands with a squash that rings out.
            const float k = Clamp01((t - landTime) / std::max(1e-3f, length - landTime));
            const float squash = 0.24f * (1.0f - k) * std::cos(k * kPi * 2.5f);
            p.bodyScale = {1.0f + squash, 1.0f - squash};
        }
    } else if (clipName == "spawn_idle") {
        // Rattles, more and more, before it bursts open.
        p.backdropAlpha = kBackdrop;
        const float k = Clamp01(t / std::max(1e-3f, length));
        const float amount = 0.03f + 0.05f * k;
        const float beat = std::sin(2.0f * kPi * t / 0.15f);
        p.bodyScale = {1.0f + amount * beat, 1.0f - amount * beat};
        p.bodyShakeX = 14.0f * k * std::sin(2.0f * kPi * t / 0.07f);
        p.glowScale = 0.5f + 0.3f * k;
        p.glowAlpha = 0.35f * k;
    } else if (clipName == "open") {
        p.backdropAlpha = kBackdrop;
        const float pop = 1.0f - Clamp01(t / 0.2f);
        p.bodyScale = {1.0f + 0.16f * pop, 1.0f + 0.1f * pop};
        p.lidOffsetY = -520.0f * EaseOut(t / 0.35f);
        p.lidAlpha = 1.0f - Clamp01((t - 0.25f) / 0.3f);
        p.glowScale = 0.7f + 0.8f * EaseOut(t / 0.45f);
        p.glowAlpha = 1.0f - Clamp01((t - 0.5f) / 0.45f);
        // The banner pops past its size and settles.
        if (t >= 0.12f)
            p.bannerScale = t < 0.3f ? 1.2f * EaseOut((t - 0.12f) / 0.18f)
                                     : 1.2f - 0.2f * Clamp01((t - 0.3f) / 0.1f);
        p.coinTime = t;
    } else {
        // "idle": nothing shown, the box waiting above the screen.
        p.bodyOffsetY = -dropHeight;
        p.shadowAlpha = 0.0f;
    }
    return p;
}

void UIRewardBoxLook::Awake() {
    if (!animator && node())
        animator = node()->GetComponent<sf::Animator>();
    rest_.body = AnchoredPosition(body.get());
    rest_.lid = AnchoredPosition(lid.get());
    rest_.coins.clear();
    for (const sf::Ref<sf::Node>& coin : coins)
        rest_.coins.push_back(AnchoredPosition(coin.get()));
}

void UIRewardBoxLook::OnEnable() {
    LateUpdate();  // never a frame in the pose of the last time it was shown
}

void UIRewardBoxLook::LateUpdate() {
    const sf::Animator* a = animator.get();
    const sf::AnimationClip* clip = a ? a->GetCurrentClip(0) : nullptr;
    if (!clip) {
        Apply(RewardBoxPose::At("idle", 0.0f, 1.0f, 1.0f, dropHeight));
        return;
    }
    float landTime = clip->length * 0.75f;
    for (const sf::AnimationEventKey& key : clip->events)
        if (key.id == kLandEvent)
            landTime = clip->FrameTime(key.frame);
    Apply(RewardBoxPose::At(clip->name, a->GetTime(0), clip->length, landTime, dropHeight));
}

void UIRewardBoxLook::Apply(const RewardBoxPose& pose) {
    SetAlpha(backdrop.get(), pose.backdropAlpha);
    SetAnchoredPosition(body.get(), rest_.body + glm::vec2(pose.bodyShakeX, pose.bodyOffsetY));
    SetScale(body.get(), pose.bodyScale);
    SetAnchoredPosition(lid.get(), rest_.lid + glm::vec2(0.0f, pose.lidOffsetY));
    SetAlpha(lid.get(), pose.lidAlpha);
    SetScale(shadow.get(), {pose.shadowScale, pose.shadowScale});
    SetAlpha(shadow.get(), pose.shadowAlpha);
    SetScale(glow.get(), {pose.glowScale, pose.glowScale});
    SetAlpha(glow.get(), pose.glowAlpha);
    SetScale(banner.get(), {pose.bannerScale, pose.bannerScale});

    const size_t n = std::min(coins.size(), rest_.coins.size());
    for (size_t i = 0; i < n; ++i) {
        sf::Node* coin = coins[i].get();
        if (!coin)
            continue;
        if (pose.coinTime < 0.0f) {
            SetAnchoredPosition(coin, rest_.coins[i]);
            SetAlpha(coin, 0.0f);
            continue;
        }
        // Spread over the upper half, from up-left to up-right, a little faster in the middle.
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        const float angle = kPi * (0.85f - 0.7f * f);
        const float speed = kCoinSpeed * (0.8f + 0.3f * std::sin(kPi * f));
        const float s = pose.coinTime;
        const glm::vec2 flight(std::cos(angle) * speed * s,
                               -std::sin(angle) * speed * s + 0.5f * kCoinGravity * s * s);
        SetAnchoredPosition(coin, rest_.coins[i] + flight);
        SetAlpha(coin, 1.0f - Clamp01((s - 0.6f) / 0.35f));
    }
}
