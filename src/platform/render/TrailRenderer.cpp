#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace sf {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : RenderComponent(other), TrailSettings(other) {
    ReservePoints();
}

void TrailRenderer::ReservePoints() {
    // Points live `time` seconds, at most one a frame, plus the live head; a very long trail
    // grows its list as it fills instead.
    constexpr double kFramesPerSecond = 60.0;
    constexpr double kReserveLimit = 4096.0;
    const double points =
        std::clamp(static_cast<double>(time) * kFramesPerSecond, 0.0, kReserveLimit);
    state_.points.reserve(static_cast<size_t>(std::ceil(points)) + 2);
}

void TrailRenderer::Record(const glm::vec3& position, double now) {
    auto& pts = state_.points;
    const double oldest = now - std::max(time, 0.0f);
    auto firstKept =
        std::find_if(pts.begin(), pts.end(), [&](const Point& p) { return p.time >= oldest; });
    pts.erase(pts.begin(), firstKept);
    if (pts.empty())
        state_.headIsLive = false;
    if (!emitting) {
        state_.headIsLive = false;
        return;
    }
    // The newest point follows the node until it is far enough from the one before; then it
    // stays where it is and a new head starts.
    if (state_.headIsLive && pts.size() >= 2 &&
        glm::distance(pts[pts.size() - 2].position, position) < minVertexDistance) {
        pts.back() = {position, now};
        return;
    }
    if (!pts.empty() && glm::distance(pts.back().position, position) < 1e-5f) {
        pts.back().time = now;
        return;
    }
    pts.push_back({position, now});
    state_.headIsLive = true;
}

void TrailRenderer::LateUpdate() {
    if (engine().presentation())  // the points are only ever drawn
        Record(node()->position(), engine().time());
}

}  // namespace sf
