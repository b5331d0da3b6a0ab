#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/FreshOnCopy.h"
#include "platform/render/Color.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// What a trail is authored with; a copy of the trail takes these over.
struct TrailSettings {
    /// How long a point stays, seconds.
    float time = 0.4f;
    /// Width at the head (newest point) and at the tail, metres.
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// A new point is kept once the node is this far from the last one, metres.
    float minVertexDistance = 0.1f;
    /// Whether new points are added (the tail still fades when off).
    bool emitting = true;
    bool additive = false;
};

/// A ribbon along the path its node travelled during the last `time` seconds, facing the
/// camera. Points are recorded after the late updates' movement, on the scaled game time.
///
/// The point list has room for a point every frame at 60 frames per second from the moment
/// the trail wakes or is copied (pooled daggers are copies made up front), so recording does
/// not allocate in play; at higher frame rates it grows once and keeps its room.
class TrailRenderer final : public RenderComponent, public TrailSettings {
public:
    SF_COMPONENT(TrailRenderer)
    RenderKind renderKind() const override { return RenderKind::Trail; }

    struct Point {
        glm::vec3 position;
        double time;  ///< game time the node was there, seconds
    };

    void Clear() { state_.points.clear(); }
    /// Oldest first; the last point follows the node.
    const std::vector<Point>& points() const { return state_.points; }
    /// Records the node's position at `now` and drops points older than `time`.
    void Record(const glm::vec3& position, double now);

    void Awake() override { ReservePoints(); }
    void OnCopied() override { ReservePoints(); }  // the copy starts without points
    /// A node moved while inactive would otherwise draw a streak from where it was.
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    void ReservePoints();

    struct State {
        std::vector<Point> points;
        bool headIsLive = false;  // the last point tracks the node until it is far enough
    };
    FreshOnCopy<State> state_;
};

}  // namespace sf
