/*
 * Keeps a list of weighted looks and folds them over a base look into one result. Evaluate gathers
 * the stack's own volumes and the caller's extra layers as pointers, and Blend orders them by
 * priority and applies Lerp once for each layer with a weight above zero. Volumes are reached by
 * id through a linear search, and their place in the list decides ties between equal priorities.
 */
#include "platform/render/PostProcessStack.h"

#include <algorithm>

#include <glm/common.hpp>

namespace sf {

PostProcessSettings PostProcessSettings::Lerp(const PostProcessSettings& a,
                                              const PostProcessSettings& b, float t) {
    // A field left out here would come out of every blend at its default. The factor is not
    // clamped in this function; Blend does that. Hue is mixed as a plain number, so halfway from
    // -170 to 170 is 0, not 180.
    PostProcessSettings r;
    r.exposure = glm::mix(a.exposure, b.exposure, t);
    r.contrast = glm::mix(a.contrast, b.contrast, t);
    r.saturation = glm::mix(a.saturation, b.saturation, t);
    r.tint = glm::mix(a.tint, b.tint, t);
    r.hueShift = glm::mix(a.hueShift, b.hueShift, t);
    r.vignette = glm::mix(a.vignette, b.vignette, t);
    r.vignetteSmoothness = glm::mix(a.vignetteSmoothness, b.vignetteSmoothness, t);
    r.vignetteColor = glm::mix(a.vignetteColor, b.vignetteColor, t);
    r.chromaticAberration = glm::mix(a.chromaticAberration, b.chromaticAberration, t);
    r.lensDistortion = glm::mix(a.lensDistortion, b.lensDistortion, t);
    return r;
}

PostProcessStack::VolumeId PostProcessStack::AddVolume(const PostProcessSettings& settings,
                                                       float weight, int priority) {
    // Ids count up from 1 and are not handed back on removal, so a stale id finds nothing rather
    // than a newer volume.
    const VolumeId id = nextId_++;
    volumes_.push_back({id, settings, weight, priority});
    return id;
}

PostProcessStack::Volume* PostProcessStack::Find(VolumeId id) {
    for (auto& v : volumes_)
        if (v.id == id)
            return &v;
    return nullptr;
}

const PostProcessStack::Volume* PostProcessStack::Find(VolumeId id) const {
    for (const auto& v : volumes_)
        if (v.id == id)
            return &v;
    return nullptr;
}

bool PostProcessStack::RemoveVolume(VolumeId id) {
    auto it =
        std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.id == id; });
    if (it == volumes_.end())
        return false;
    // Erasing shifts the rest down in order, which keeps ties between equal priorities as they
    // were; swapping with the last would not.
    volumes_.erase(it);
    return true;
}

bool PostProcessStack::SetWeight(VolumeId id, float weight) {
    Volume* v = Find(id);
    if (v)
        v->weight = weight;
    return v != nullptr;
}

bool PostProcessStack::SetSettings(VolumeId id, const PostProcessSettings& settings) {
    Volume* v = Find(id);
    if (v)
        v->settings = settings;
    return v != nullptr;
}

float PostProcessStack::weight(VolumeId id) const {
    const Volume* v = Find(id);
    return v ? v->weight : 0.0f;
}

const PostProcessSettings* PostProcessStack::settings(VolumeId id) const {
    const Volume* v = Find(id);
    // This points into the volume list, so adding or removing a volume can leave it dangling.
    return v ? &v->settings : nullptr;
}

PostProcessSettings PostProcessStack::Evaluate(std::span<const PostProcessLayer> extra) const {
    std::vector<PostProcessLayer>& layers = scratch_;  // keeps its room from frame to frame
    layers.clear();
    // The layers point at the settings inside volumes_, so the list is refilled on each call and
    // must not be used after the volumes change.
    for (const auto& v : volumes_)
        layers.push_back({&v.settings, v.weight, v.priority});
    // Extra layers come after the stack's own, so at equal priority they are applied later and
    // weigh more.
    layers.insert(layers.end(), extra.begin(), extra.end());
    return Blend(base_, layers);
}

PostProcessSettings PostProcessStack::Blend(const PostProcessSettings& base,
                                            std::span<const PostProcessLayer> layers) {
    // Reused, so that blending the look each frame takes no memory.
    thread_local std::vector<const PostProcessLayer*> order;
    order.clear();
    for (const auto& l : layers)
        if (l.settings)
            order.push_back(&l);
    // Equal priorities keep the layers' order: they lie in one array, so by address
    // (std::sort, unlike stable_sort, needs no scratch buffer).
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->priority != b->priority ? a->priority < b->priority : a < b;
    });
    PostProcessSettings value = base;
    // Each layer mixes into the result so far: from exposure 0, a layer of 2 at weight 0.5 gives
    // 1, and then one of 4 at 0.25 gives 1.75.
    for (const PostProcessLayer* l : order) {
        const float w = std::clamp(l->weight, 0.0f, 1.0f);
        if (w > 0.0f)
            value = PostProcessSettings::Lerp(value, *l->settings, w);
    }
    return value;
}

}  // namespace sf
