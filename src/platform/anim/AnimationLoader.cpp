#include "platform/anim/AnimationLoader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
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

// json::value() and at() throw on wrong types too; keep their message but say where.
template <class T>
T Get(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end())
        throw BadData(where + "\"" + key + "\" is missing");
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw BadData(where + "\"" + key + "\" has the wrong type");
    }
}
template <class T>
T Get(const json& object, const char* key, const std::string& where, T fallback) {
    return object.contains(key) ? Get<T>(object, key, where) : fallback;
}

std::shared_ptr<AnimationClip> ReadClip(const json& j) {
    if (!j.is_object())
        throw BadData("a clip is not an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = Get<std::string>(j, "name", "clip: ");
    const std::string where = "clip '" + clip->name + "': ";
    clip->length = Get<float>(j, "length", where);
    clip->frameRate = Get<float>(j, "frameRate", where, 30.0f);
    clip->loop = Get<bool>(j, "loop", where, false);
    clip->pose = Get<std::string>(j, "pose", where, std::string());
    if (!(clip->length > 0) || !std::isfinite(clip->length))
        throw BadData(where + "length must be a positive number of seconds");
    if (!(clip->frameRate > 0) || !std::isfinite(clip->frameRate))
        throw BadData(where + "frameRate must be positive");

    if (const auto it = j.find("events"); it != j.end()) {
        if (!it->is_array())
            throw BadData(where + "events must be an array");
        for (const json& e : *it) {
            if (!e.is_object())
                throw BadData(where + "an event is not an object");
            AnimationEventKey key;
            key.id = Get<std::string>(e, "id", where);
            key.frame = Get<int>(e, "frame", where);
            if (key.id.empty())
                throw BadData(where + "an event has an empty id");
            if (key.frame < 0)
                throw BadData(where + "event '" + key.id + "' on a frame < 0");
            if (clip->FrameTime(key.frame) > clip->length)
                Log::Warning("[Animation] " + where + "event '" + key.id + "' on frame " +
                             std::to_string(key.frame) + " lies beyond the clip and never fires");
            clip->events.push_back(std::move(key));
        }
    }
    if (const auto it = j.find("rootMotion"); it != j.end()) {
        if (!it->is_array())
            throw BadData(where + "rootMotion must be an array");
        for (const json& k : *it) {
            if (!k.is_object())
                throw BadData(where + "a root-motion key is not an object");
            RootMotionKey key;
            key.t = Get<float>(k, "t", where);
            key.position = {Get<float>(k, "side", where, 0.0f), Get<float>(k, "up", where, 0.0f),
                            Get<float>(k, "forward", where, 0.0f)};
            if (!(key.t >= 0 && key.t <= 1))
                throw BadData(where + "root-motion key times lie in 0..1");
            clip->rootMotion.push_back(key);
        }
    }
    clip->Normalize();
    return clip;
}

void ReadClips(const json& j, AnimatorController& c) {
    if (!j.is_array())
        throw BadData("clips must be an array");
    c.clips.clear();
    std::set<std::string> names;
    for (const json& cj : j) {
        auto clip = ReadClip(cj);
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
        state.name = Get<std::string>(sj, "name", "state: ");
        const std::string where = "state '" + state.name + "': ";
        state.clipName = Get<std::string>(sj, "clip", where, state.name);
        state.speed = Get<float>(sj, "speed", where, 1.0f);
        state.next = Get<std::string>(sj, "next", where, std::string());
        state.fade = Get<float>(sj, "fade", where, 0.0f);
        if (!(state.speed >= 0) || !std::isfinite(state.speed))
            throw BadData(where + "speed must not be negative");
        if (!(state.fade >= 0) || !std::isfinite(state.fade))
            throw BadData(where + "fade must not be negative");
        if (!names.insert(state.name).second)
            throw BadData("state '" + state.name + "' is defined twice");
        c.states.push_back(std::move(state));
    }
}

void ReadLayers(const json& j, AnimatorController& c) {
    if (!j.is_number_integer() || j.get<int>() < 1 || j.get<int>() > 8)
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

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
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
        error = e.what();
        return nullptr;
    }
    return c;
}

std::filesystem::path DefaultAnimationDataFolder() {
    const char* env = std::getenv("STILLFIRE_DATA");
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
    const json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Log::Error("[Animation] " + file.string() + " is not valid JSON");
        return nullptr;
    }
    std::string error;
    auto c = ParseAnimatorController(j, file.stem().string(), error);
    if (!c)
        Log::Error("[Animation] " + file.string() + ": " + error);
    return c;
}

}  // namespace sf
