/*
 * Turns JSON into AnimatorController objects with range-checked values. Two routes share the same
 * readers: RegisterAnimationTypes lets the content reader feed fields one at a time, while
 * LoadAnimatorController parses a whole file and hands it to ParseAnimatorController. The readers
 * throw BadData at the first fault, and each route catches it at its edge and turns it into a
 * reader failure or an error text. Clips and states must both be in place before Link runs, since
 * states name their clips.
 */
#include "platform/anim/AnimationLoader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

using nlohmann::json;

// Bad data inside this file; turned into an error text or a content-reader failure at the
// boundary.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Root-motion displacements beyond this many units are refused.
constexpr float kMaxRootMotion = 10000.0f;

// Returns a pointer into `object`, valid as long as that JSON lives. A key present with the value
// null counts as found, so it fails the caller's type check rather than taking the fallback.
const json* Find(const json& object, const char* key, const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it != object.end())
        return &*it;
    if (required)
        throw BadData(where + "\"" + key + "\" is missing");
    return nullptr;
}

[[noreturn]] void WrongType(const char* key, const std::string& where) {
    throw BadData(where + "\"" + key + "\" has the wrong type");
}

std::string GetString(const json& object, const char* key, const std::string& where,
                      const std::string* fallback = nullptr) {
    // A null `fallback` makes the key required, so Find throws before the fallback could be
    // dereferenced. GetFloat follows the same convention.
    const json* v = Find(object, key, where, !fallback);
    if (!v)
        return *fallback;
    if (!v->is_string())
        WrongType(key, where);
    return v->get<std::string>();
}

bool GetBool(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* v = Find(object, key, where, false);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        WrongType(key, where);
    return v->get<bool>();
}

/// A number of a float field. Out of [min, max] (NaN and infinity too) it fails with
/// "<where><what> <rule>", `rule` being "must be ..." in words.
float GetFloat(const json& object, const char* key, const std::string& where, const float* fallback,
               double min, double max, const char* rule) {
    const json* v = Find(object, key, where, !fallback);
    if (!v)
        return *fallback;
    if (!v->is_number())
        WrongType(key, where);
    const double d = v->get<double>();
    // The negated test also catches NaN, for which both comparisons are false. Checking as double
    // before the cast matters too: 1e300 is refused here instead of overflowing the float.
    if (!(d >= min && d <= max))
        throw BadData(where + key + " " + rule);
    return static_cast<float>(d);
}

/// A whole number in [min, max].
int GetWhole(const json& object, const char* key, const std::string& where, int min, int max,
             const char* rule) {
    const json* v = Find(object, key, where, true);
    if (!v->is_number())
        WrongType(key, where);
    const double d = v->get<double>();
    if (!(d >= min && d <= max))
        throw BadData(where + key + " " + rule);
    // 12.0 passes and 12.5 does not. The range test above has already refused NaN and values too
    // large for int, so the cast below is well defined.
    if (std::trunc(d) != d)
        throw BadData(where + key + " must be a whole number");
    return static_cast<int>(d);
}

std::shared_ptr<AnimationClip> ReadClip(const json& j) {
    if (!j.is_object())
        throw BadData("a clip is not an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = GetString(j, "name", "clip: ");
    const std::string where = "clip '" + clip->name + "': ";
    const float defaultRate = 30.0f;
    const std::string noPose;
    // Positive lengths and rates: the smallest float above 0 is the lower bound.
    constexpr double kTiny = std::numeric_limits<float>::min();
    // The length is required and must be above 0 because RootMotionAt and GetNormalizedTime divide
    // by it; FrameTime divides by the frame rate in the same way.
    clip->length = GetFloat(j, "length", where, nullptr, kTiny, AnimationClip::kMaxLength,
                            "must be a positive number of seconds, at most 3600");
    clip->frameRate = GetFloat(j, "frameRate", where, &defaultRate, kTiny,
                               AnimationClip::kMaxFrameRate, "must be positive, at most 1000");
    clip->loop = GetBool(j, "loop", where, false);
    clip->pose = GetString(j, "pose", where, &noPose);

    if (const auto it = j.find("events"); it != j.end()) {
        if (!it->is_array())
            throw BadData(where + "events must be an array");
        for (const json& e : *it) {
            if (!e.is_object())
                throw BadData(where + "an event is not an object");
            AnimationEventKey key;
            key.id = GetString(e, "id", where);
            if (key.id.empty())
                throw BadData(where + "an event has an empty id");
            key.frame = GetWhole(e, "frame", where + "event '" + key.id + "': ", 0,
                                 AnimationClip::kMaxFrame, "must lie from 0 to 3600000");
            // The event is kept despite the warning. At 30 frames per second, frame 36 sits at the
            // very end of a 1.2 second clip and can still fire; frame 37 cannot, as playback stops
            // or wraps at the length.
            if (clip->FrameTime(key.frame) > clip->length)
                Log::Warning("[Animation] " + where + "event '" + key.id + "' on frame " +
                             std::to_string(key.frame) + " lies beyond the clip and never fires");
            clip->events.push_back(std::move(key));
        }
    }
    if (const auto it = j.find("rootMotion"); it != j.end()) {
        if (!it->is_array())
            throw BadData(where + "rootMotion must be an array");
        const float zero = 0.0f;
        const char* moveRule = "must be a number of units from -10000 to 10000";
        for (const json& k : *it) {
            if (!k.is_object())
                throw BadData(where + "a root-motion key is not an object");
            RootMotionKey key;
            key.t =
                GetFloat(k, "t", where + "root-motion key: ", nullptr, 0, 1, "must lie in 0..1");
            key.position = {
                GetFloat(k, "side", where, &zero, -kMaxRootMotion, kMaxRootMotion, moveRule),
                GetFloat(k, "up", where, &zero, -kMaxRootMotion, kMaxRootMotion, moveRule),
                GetFloat(k, "forward", where, &zero, -kMaxRootMotion, kMaxRootMotion, moveRule)};
            clip->rootMotion.push_back(key);
        }
    }
    // The JSON may list keys in any order, but event raising and RootMotionAt stop at the first
    // later key, so both lists have to be sorted before the clip is handed out.
    clip->Normalize();
    return clip;
}

void ReadClips(const json& j, AnimatorController& c) {
    if (!j.is_array())
        throw BadData("clips must be an array");
    // Clearing first makes a second read of the field replace the old clips instead of adding to
    // them.
    c.clips.clear();
    std::set<std::string> names;
    for (const json& cj : j) {
        auto clip = ReadClip(cj);
        // insert reports false for a name already seen. States refer to clips by name, so a
        // duplicate would leave it unclear which clip is meant.
        if (!names.insert(clip->name).second)
            throw BadData("clip '" + clip->name + "' is defined twice");
        c.clips.push_back(std::move(clip));
    }
}

void ReadStates(const json& j, AnimatorController& c) {
    if (!j.is_array())
        throw BadData("states must be an array");
    c.states.clear();
    std::set<std::string> names;
    for (const json& sj : j) {
        if (!sj.is_object())
            throw BadData("a state is not an object");
        AnimatorState state;
        state.name = GetString(sj, "name", "state: ");
        const std::string where = "state '" + state.name + "': ";
        const std::string none;
        const float one = 1.0f;
        const float zero = 0.0f;
        // A state without "clip" plays the clip of its own name, so the name has to be read before
        // this line.
        state.clipName = GetString(sj, "clip", where, &state.name);
        state.speed = GetFloat(sj, "speed", where, &one, 0, AnimatorState::kMaxSpeed,
                               "must not be negative, at most 100");
        state.next = GetString(sj, "next", where, &none);
        state.fade = GetFloat(sj, "fade", where, &zero, 0, AnimatorState::kMaxFade,
                              "must not be negative, at most 60 seconds");
        if (!names.insert(state.name).second)
            throw BadData("state '" + state.name + "' is defined twice");
        c.states.push_back(std::move(state));
    }
}

void ReadLayers(const json& j, AnimatorController& c) {
    // A JSON float such as 2.0 is refused here, unlike in GetWhole. Comparing as double keeps a
    // huge integer from wrapping into 1..8 on conversion to int.
    if (!j.is_number_integer() || !(j.get<double>() >= 1 && j.get<double>() <= 8))
        throw BadData("layers must be a whole number from 1 to 8");
    c.layerCount = j.get<int>();
}

void ReadDefaultState(const json& j, AnimatorController& c) {
    if (!j.is_string())
        throw BadData("defaultState must be a state name");
    c.defaultState = j.get<std::string>();
}

void LinkOrThrow(AnimatorController& c) {
    std::string error;
    if (!c.Link(error))
        throw BadData(error);
}

// The content reader reads the keys of a record one by one; link once clips and states are
// both there, whichever comes first.
template <class F>
auto ContentField(F read) {
    // Linking is repeated for each field read once both lists are filled: in the order clips,
    // states, layers, defaultState it runs three times, so a late default state is linked as well.
    // A controller with an empty list is not linked here.
    return [read](AnimatorController& c, const json& value, ContentReader& reader) {
        try {
            read(value, c);
            if (!c.clips.empty() && !c.states.empty())
                LinkOrThrow(c);
        } catch (const BadData& e) {
            reader.Fail(e.what());
        }
    };
}

// Accepts segments separated by '/', such as "Animations/Runner". A leading slash, a backslash and
// the segments "." and ".." are refused, because the path is appended to the data folder.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test is `<=` so that a trailing slash yields one last, empty segment: for "a/" the
    // second pass starts at 2, equal to the size, and is refused. For "a" start becomes 2, past
    // the size of 1, and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Asset<AnimatorController>("AnimatorController")
        .FieldWith("clips", ContentField(ReadClips))
        .FieldWith("states", ContentField(ReadStates))
        .FieldWith("layers", ContentField(ReadLayers))
        .FieldWith("defaultState", ContentField(ReadDefaultState));
    registry.Component<Animator>("Animator")
        .FieldWith("controller",
                   [](Animator& a, const json& value, ContentReader& reader) {
                       AssetRef<AnimatorController> c;
                       ReadValue(c, value, reader);
                       // ContentField links as soon as both lists are filled, so a controller
                       // still unlinked here lacks one of them or failed to link. A null reference
                       // passes this test and leaves the animator without a controller.
                       if (c && !c->linked)
                           reader.Fail("the controller has no clips or states");
                       a.SetController(std::move(c));
                   })
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

std::shared_ptr<AnimatorController> ParseAnimatorController(const json& j, std::string name,
                                                            std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    try {
        if (!j.is_object())
            throw BadData("the record is not an object");
        if (const auto it = j.find("type"); it != j.end() && *it != "AnimatorController")
            throw BadData("the record is not an AnimatorController");
        if (const auto it = j.find("layers"); it != j.end())
            ReadLayers(*it, *c);
        if (const auto it = j.find("defaultState"); it != j.end())
            ReadDefaultState(*it, *c);
        if (!j.contains("clips") || !j.contains("states"))
            throw BadData("clips and states are required");
        ReadClips(j.at("clips"), *c);
        ReadStates(j.at("states"), *c);
        LinkOrThrow(*c);
    } catch (const BadData& e) {
        // `error` is written only on failure; on success it keeps what the caller put in.
        error = e.what();
        return nullptr;
    }
    return c;
}

std::filesystem::path DefaultAnimationDataFolder() {
    const char* env = std::getenv("STILLFIRE_DATA");
    // An empty variable counts as unset. The fallback is a relative path, so it depends on the
    // working directory of the process.
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("data");
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(
    const std::filesystem::path& dataFolder, std::string_view resourcePath) {
    if (!IsSafeResourcePath(resourcePath)) {
        Log::Error("[Animation] refused resource path '" + std::string(resourcePath) + "'");
        return nullptr;
    }
    const std::filesystem::path file = dataFolder / (std::string(resourcePath) + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::Error("[Animation] cannot read " + file.string());
        return nullptr;
    }
    // With exceptions off, a syntax error yields a discarded value, so bad JSON takes the same
    // log-and-return-null path as the other failures.
    const json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Log::Error("[Animation] " + file.string() + " is not valid JSON");
        return nullptr;
    }
    std::string error;
    // The controller is named after the file without folder or extension: "Animations/Runner"
    // gives "Runner".
    auto c = ParseAnimatorController(j, file.stem().string(), error);
    if (!c)
        Log::Error("[Animation] " + file.string() + ": " + error);
    return c;
}

}  // namespace sf
