/*
 * Turns animator controller JSON into AnimatorController objects that are ready to play. One set
 * of field rules serves two routes: the type registry, which reads controllers as assets or as
 * part of an Animator component, and ReadController, behind the parse and load functions here. On
 * either route clips are first read as plain records, checked by ReadClips and converted by
 * MakeClip; once all fields are in, Link fills in default clip names and resolves the rest. The
 * direct route hands back null and a text naming the trouble.
 */
#include "platform/anim/AnimationLoader.h"

#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/ContentRecord.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

/// Root-motion displacements beyond this many units are refused.
constexpr float kMaxRootMotion = 10000.0f;

/// A root-motion key as written: the displacement along the node's side, up and forward.
struct RootMotionRecord {
    float t = 0.0f;
    float side = 0.0f;
    float up = 0.0f;
    float forward = 0.0f;
};

/// A clip as written; it becomes an AnimationClip once read.
struct ClipRecord {
    // The defaults repeat those of AnimationClip, because MakeClip copies every field over and a
    // differing default here would win.
    std::string name;
    float length = 1.0f;
    float frameRate = 30.0f;
    bool loop = false;
    std::string pose;
    std::vector<AnimationEventKey> events;
    std::vector<RootMotionRecord> rootMotion;
};

// An empty result means the name is fine, so the complaint has one wording for clips, events and
// states.
std::string Named(const std::string& name) {
    return name.empty() ? "expected a name" : "";
}

// Events past the end are kept and only warned about. With length 1.2 at 30 frames per second,
// frame 36 sits at 1.2 s and still fires, while frame 37 at about 1.23 s never does.
std::shared_ptr<AnimationClip> MakeClip(const ClipRecord& record) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = record.name;
    clip->length = record.length;
    clip->frameRate = record.frameRate;
    clip->loop = record.loop;
    clip->pose = record.pose;
    clip->events = record.events;
    for (const AnimationEventKey& key : clip->events)
        if (clip->FrameTime(key.frame) > clip->length)
            Log::Warning("[Animation] clip '" + clip->name + "': event '" + key.id + "' on frame " +
                         std::to_string(key.frame) + " lies beyond the clip and never fires");
    for (const RootMotionRecord& key : record.rootMotion)
        clip->rootMotion.push_back({key.t, {key.side, key.up, key.forward}});
    // Must come after both lists are filled: playback stops scanning events at the first one that
    // lies too late, so an unsorted list would lose events.
    clip->Normalize();
    return clip;
}

/// The clips, read as records (whose checks run here, as the records go once made clips).
void ReadClips(AnimatorController& c, const Json& value, ContentReader& reader) {
    std::vector<ClipRecord> records;
    ReadValue(records, value, reader);
    // Clips read replace those already in the controller instead of adding to them.
    c.clips.clear();
    std::set<std::string> names;
    for (size_t i = 0; i < records.size(); ++i) {
        // The scopes nest, so a complaint is placed at the clip, then at its field, and for events
        // also at the entry and its id.
        ContentReader::Scope clip(reader, i);
        const ClipRecord& record = records[i];
        if (record.name.empty()) {
            ContentReader::Scope name(reader, "name");
            reader.Fail(Named(record.name));
        }
        // Link looks clips up by name, so two clips sharing one would make a state's choice
        // ambiguous.
        if (!names.insert(record.name).second)
            reader.Fail("clip '" + record.name + "' is defined twice");
        for (size_t e = 0; e < record.events.size(); ++e) {
            if (record.events[e].id.empty()) {
                ContentReader::Scope events(reader, "events");
                ContentReader::Scope event(reader, e);
                ContentReader::Scope id(reader, "id");
                reader.Fail(Named(record.events[e].id));
            }
        }
        c.clips.push_back(MakeClip(record));
    }
}

/// Once the whole record is read: states play their own name's clip unless they name one,
/// and every name is resolved.
std::string Link(AnimatorController& c) {
    // Refuses only when both lists are empty; a controller with just one of them goes on to the
    // name checks below. An empty return value means success.
    if (c.clips.empty() && c.states.empty())
        return "clips and states are required";
    std::set<std::string> names;
    for (size_t i = 0; i < c.states.size(); ++i) {
        AnimatorState& s = c.states[i];
        if (s.name.empty())
            return "states[" + std::to_string(i) + "].name: " + Named(s.name);
        // Has to happen before c.Link, which resolves the clip names: a state "fall" without a
        // "clip" then finds the clip "fall".
        if (s.clipName.empty())
            s.clipName = s.name;
        if (!names.insert(s.name).second)
            return "state '" + s.name + "' is defined twice";
    }
    std::string error;
    return c.Link(error) ? std::string() : error;
}

// Each Min, Max or Above applies to the field named just before it. This can run twice on the
// global registry, once through RegisterAnimationTypes and once through ReadController.
void RegisterAnimatorControllerTypes(TypeRegistry& registry) {
    using E = AnimationEventKey;
    using K = RootMotionRecord;
    using C = ClipRecord;
    using S = AnimatorState;
    registry.Struct<E>("AnimationClip.Event")
        .Field("id", &E::id)
        .Field("frame", &E::frame)
        .Min(0)
        .Max(AnimationClip::kMaxFrame);
    registry.Struct<K>("AnimationClip.RootMotionKey")
        .Field("t", &K::t)
        .Min(0)
        .Max(1)
        .Field("side", &K::side)
        .Min(-kMaxRootMotion)
        .Max(kMaxRootMotion)
        .Field("up", &K::up)
        .Min(-kMaxRootMotion)
        .Max(kMaxRootMotion)
        .Field("forward", &K::forward)
        .Min(-kMaxRootMotion)
        .Max(kMaxRootMotion);
    // Length and frame rate must be strictly above zero, as FrameTime divides by the frame rate
    // and GetNormalizedTime by the length.
    registry.Struct<C>("AnimationClip")
        .Field("name", &C::name)
        .Field("length", &C::length)
        .Above(0)
        .Max(AnimationClip::kMaxLength)
        .Field("frameRate", &C::frameRate)
        .Above(0)
        .Max(AnimationClip::kMaxFrameRate)
        .Field("loop", &C::loop)
        .Field("pose", &C::pose)
        .Field("events", &C::events)
        .Field("rootMotion", &C::rootMotion);
    // Records of these kinds are checked as they are read (by ReadClips and Link): an inline
    // controller that a field reads and drops is gone before the file's checks run.
    registry.Struct<S>("AnimatorState")
        .Field("name", &S::name)
        .Field("clip", &S::clipName)
        .Field("speed", &S::speed)
        .Min(0)
        .Max(AnimatorState::kMaxSpeed)
        .Field("next", &S::next)
        .Field("fade", &S::fade)
        .Min(0)
        .Max(AnimatorState::kMaxFade);
    // "clips" needs its own reader because the file's form of a clip differs from AnimationClip.
    // Link is the completion step since it needs clips and states together, whichever comes first
    // in the file.
    registry.Asset<AnimatorController>("AnimatorController")
        .FieldWith("clips", ReadClips)
        .Field("states", &AnimatorController::states)
        .Field("layers", &AnimatorController::layerCount)
        .Min(1)
        .Max(8)
        .Field("defaultState", &AnimatorController::defaultState)
        .Complete(Link);
}

/// Reads a controller file (or text) with the registry's rules, outside the asset cache.
std::shared_ptr<AnimatorController> ReadController(const ContentFile& file, std::string name,
                                                   std::string& error) {
    // The static's initializer runs once, on the first call, so the types are known before any
    // record is read. The comma expression merely gives it a value to hold.
    static const bool registered = (RegisterAnimatorControllerTypes(TypeRegistry::Global()), true);
    (void)registered;
    // A missing "type" is accepted, while one with another value is refused. A file that failed to
    // read skips this test and leaves its error to ReadContentRecord.
    if (file.ok() && file.document->is_object())
        if (const auto type = file.document->find("type");
            type != file.document->end() && *type != "AnimatorController") {
            error = file.label + ": type: not an AnimatorController";
            return nullptr;
        }
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    // "type" is not a registered field of the controller, so it is named separately here. On
    // failure the half-filled controller is dropped.
    if (!ReadContentRecord(file, *c, error, {"type"}))
        return nullptr;
    return c;
}

}  // namespace

void RegisterAnimationTypes(TypeRegistry& registry) {
    RegisterAnimatorControllerTypes(registry);
    registry.Component<Animator>("Animator")
        .FieldWith("controller",
                   [](Animator& a, const Json& value, ContentReader& reader) {
                       AssetRef<AnimatorController> c;
                       ReadValue(c, value, reader);
                       // A null reference passes this test and leaves the animator without a
                       // controller; only one that is present but unlinked is reported.
                       if (c && !c->linked)
                           reader.Fail("the controller has no clips or states");
                       a.SetController(std::move(c));
                   })
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view json, std::string name,
                                                            std::string& error) {
    // The name is copied into both calls: the order in which arguments are evaluated is not fixed,
    // so moving it in one could empty it for the other.
    return ReadController(ParseContent(json, name), name, error);
}

std::filesystem::path DefaultAnimationDataFolder() {
    const char* env = std::getenv("STILLFIRE_DATA");
    // A variable that is set but empty counts as not set.
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("data");
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(
    const std::filesystem::path& dataFolder, std::string_view resourcePath) {
    const std::filesystem::path path(resourcePath);
    std::string error;
    // The controller is named after the last part of the path, so "Animations/Runner" gives
    // "Runner".
    auto c = ReadController(ReadContentFile(DataFolder(dataFolder), resourcePath),
                            path.filename().string(), error);
    if (!c)
        Log::Error("[Animation] " + error);
    return c;
}

}  // namespace sf
