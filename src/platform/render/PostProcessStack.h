#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/PostProcessSettings.h"

namespace sf {

/// A look taking part in a blend.
struct PostProcessLayer {
    const PostProcessSettings* settings = nullptr;
    /// 0 (no effect) .. 1 (full effect); values outside are clamped.
    float weight = 1.0f;
    /// Lower priorities are applied first, so higher ones win where both are at full weight.
    int priority = 0;
};

/// The post-processing looks of a view. Starting from the base look, each volume pulls every
/// value towards its own look by its weight, in priority order (equal priorities in the order
/// added): value = mix(value, volume, weight). A volume at weight 0 changes nothing; a volume
/// at weight 1 replaces everything under it.
class PostProcessStack {
public:
    using VolumeId = uint32_t;

    /// The look under all volumes (neutral by default).
    PostProcessSettings& base() { return base_; }
    const PostProcessSettings& base() const { return base_; }

    VolumeId AddVolume(const PostProcessSettings& settings, float weight = 1.0f, int priority = 0);
    /// Returns false for an unknown id.
    bool RemoveVolume(VolumeId id);
    bool SetWeight(VolumeId id, float weight);
    bool SetSettings(VolumeId id, const PostProcessSettings& settings);
    /// The weight of a volume, or 0 for an unknown id.
    float weight(VolumeId id) const;
    /// The look of a volume, or null for an unknown id.
    const PostProcessSettings* settings(VolumeId id) const;
    size_t volumeCount() const { return volumes_.size(); }

    /// The blended look of the base and the volumes.
    PostProcessSettings Evaluate() const { return Evaluate({}); }
    /// The same with more layers (the scene's volume components) joining the stack's own.
    PostProcessSettings Evaluate(std::span<const PostProcessLayer> extra) const;

    /// Blends layers over a base as described above.
    static PostProcessSettings Blend(const PostProcessSettings& base,
                                     std::span<const PostProcessLayer> layers);

private:
    struct Volume {
        VolumeId id;
        PostProcessSettings settings;
        float weight;
        int priority;
    };
    Volume* Find(VolumeId id);
    const Volume* Find(VolumeId id) const;

    PostProcessSettings base_;
    std::vector<Volume> volumes_;
    mutable std::vector<PostProcessLayer> scratch_;  // Evaluate's list of layers
    VolumeId nextId_ = 1;
};

}  // namespace sf
