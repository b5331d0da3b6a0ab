/*
 * Runs callbacks when an animation reaches marked keyframes. The records hold each clip's keyframe
 * events, built from an animator controller or read from content, while code registers its
 * callbacks by clip and event name in temporaryEvents. StartAnimationKeyframeEvent finds an ID in
 * the records and waits for the end of the frame; then the event's own listeners run, followed by
 * the callback registered for a clip playing on layer 0 or, failing that, the one under
 * staticEventName. Copies of the records may share one list, so changes go through edit(), which
 * splits it off first.
 */
#include "framework/AnimationEventController.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/TypeRegistry.h"

namespace Brindle {

KeyframeEvent::KeyframeEvent(std::string ID, int eventKeyframe)
    : ID(std::move(ID)), eventKeyframe(eventKeyframe) {}

// keyName is made from this->ID, the base's member. The plain name would mean the parameter, which
// has already been moved from when the members are initialised.
AnimationEventController::CallbackKeyframeEvent::CallbackKeyframeEvent(
    std::string ID, int eventKeyframe, std::optional<sf::Event<>> onKeyframe)
    : KeyframeEvent(std::move(ID), eventKeyframe),
      keyName(this->ID),
      onKeyframe(std::move(onKeyframe)) {}

void AnimationEventController::CallbackKeyframeEvent::OnKeyframeEvent() {
    if (onKeyframe)
        onKeyframe->Invoke();
}

AnimationEventController::TemporaryEvent::TemporaryEvent(std::string eventName, Callback call)
    : eventName(std::move(eventName)), call(std::move(call)) {}

// ---- Records ---------------------------------------------------------------------------------

namespace {

// One event with a listener is enough to make the whole list unfit for sharing.
bool HasListeners(const std::vector<AnimationEventController::AdvancedAnimationEvent>& list) {
    for (const auto& record : list)
        for (const auto& e : record.keyframeEvents)
            if (e.onKeyframe && e.onKeyframe->ListenerCount() > 0)
                return true;
    return false;
}

}  // namespace

AnimationEventController::Records::Records(List list)
    : list_(std::make_shared<List>(std::move(list))) {}

// Copies share one list while no event in it has a listener; otherwise the whole list is cloned at
// once. A null list_ stays null and reads as empty.
AnimationEventController::Records::Records(const Records& other) : list_(other.list_) {
    // A listener's bound target is redirected to the copy's tree only when it is copied.
    if (list_ && HasListeners(*list_))
        list_ = std::make_shared<List>(*list_);
}

AnimationEventController::Records& AnimationEventController::Records::operator=(
    const Records& other) {
    // Goes through the copy constructor, so assignment follows the same share-or-clone rule.
    // Without the self check a list with listeners would be replaced by its own clone, and
    // pointers into the old one could dangle.
    if (this != &other)
        list_ = Records(other).list_;
    return *this;
}

AnimationEventController::Records& AnimationEventController::Records::operator=(List list) {
    list_ = std::make_shared<List>(std::move(list));
    return *this;
}

const AnimationEventController::Records::List& AnimationEventController::Records::list() const {
    // Static, so the reference returned for a null list_ stays good after the call.
    static const List none;
    return list_ ? *list_ : none;
}

// Gives the list to write to: made when there is none, cloned when other Records share it, so the
// change stays out of their copies. A pointer taken from list() beforehand may still point into
// the shared list; carry positions across this call instead.
AnimationEventController::Records::List& AnimationEventController::Records::edit() {
    if (!list_)
        list_ = std::make_shared<List>();
    else if (list_.use_count() > 1)
        list_ = std::make_shared<List>(*list_);
    return *list_;
}

// ---- Controller ------------------------------------------------------------------------------

void AnimationEventController::Awake() {
    // An animator already set, for instance from content, wins over the one on the node.
    if (!animator && node())
        animator = node()->GetComponent<sf::Animator>();
}

// ---- Registration -----------------------------------------------------------------------------

bool AnimationEventController::RegisterEvent(const std::string& eventName, Callback call) {
    // Without a clip name the callback goes under staticEventName, where InvokeStaticEvent looks
    // when no playing clip has a callback for the event.
    return Register(std::string(staticEventName), eventName, std::move(call));
}

bool AnimationEventController::RegisterEvent(const std::string& clipName,
                                             const std::string& eventName, Callback call) {
    return Register(clipName, eventName, std::move(call));
}

// Within one clip an event name takes one callback: a second is logged and refused, and the first
// stays. The same event name may be used again under another clip. The clip name is not checked
// against the records, so a callback can be registered before they exist.
bool AnimationEventController::Register(const std::string& clipName, const std::string& eventName,
                                        Callback call) {
    if (auto it = temporaryEvents.find(clipName); it != temporaryEvents.end()) {
        if (GetTemporaryEvent(it->second, eventName)) {
            const std::string owner = node() ? node()->root()->name() : std::string();
            sf::Log::Error("[AEC]The same event exists : " + owner + " , ClipName - " + clipName +
                           ", EventName - " + eventName);
            return false;
        }
        it->second.emplace_back(eventName, std::move(call));
        return true;
    }
    temporaryEvents[clipName].emplace_back(eventName, std::move(call));
    return true;
}

// Finds the first event on the frame that frameOf works out from the clip. Several records may
// carry the same clip, so the search goes on when one of them has no event there. The pointer
// leads into the records and holds only until they are next changed.
template <class Pick>
const AnimationEventController::CallbackKeyframeEvent* AnimationEventController::FindOnFrame(
    std::string_view clipName, Pick frameOf) const {
    for (const AdvancedAnimationEvent& record : animationEvents) {
        // Records made by Add have no clip and match nothing.
        if (!record.clip || record.clip->name != clipName)
            continue;
        const int frame = frameOf(*record.clip);
        for (const CallbackKeyframeEvent& e : record.keyframeEvents)
            if (e.eventKeyframe == frame)
                return &e;
    }
    return nullptr;
}

const AnimationEventController::CallbackKeyframeEvent* AnimationEventController::FindLastEvent(
    std::string_view clipName) const {
    return FindOnFrame(clipName, &LastFrameIndex);
}

// Registers under the ID of the event on frame 0, so the callback is reached through that ID like
// any other. False when the clip has no event there or when its ID already has a callback.
bool AnimationEventController::RegisterStartEvent(const std::string& clipName, Callback call) {
    const CallbackKeyframeEvent* e =
        FindOnFrame(clipName, [](const sf::AnimationClip&) { return 0; });
    return e && Register(clipName, e->ID, std::move(call));
}

bool AnimationEventController::RegisterLastEvent(const std::string& clipName, Callback call) {
    const CallbackKeyframeEvent* e = FindLastEvent(clipName);
    return e && Register(clipName, e->ID, std::move(call));
}

// A clip of 0.45 s at 30 frames a second comes to about 13.4999996 frames, within 1e-4 of 13.5;
// whole is 13, which is odd, so the count becomes 14 and the last index 13, where plain rounding
// would give 12. At 12.5 frames the even 12 stays and the index is 11. A clip of no length gives
// -1, which matches no event on a frame from 0 up.
int AnimationEventController::LastFrameIndex(const sf::AnimationClip& clip) {
    // Lengths are authored in decimals and stored as floats (0.45 s reads 0.4499999), so a
    // frame count within a hair of a half is taken as that half, which goes to the even side.
    const double frames = static_cast<double>(clip.length) * static_cast<double>(clip.frameRate);
    const double whole = std::floor(frames);
    double rounded = std::round(frames);
    if (std::abs(frames - whole - 0.5) < 1e-4)
        rounded = std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
    return static_cast<int>(rounded) - 1;
}

// ---- Delivery ---------------------------------------------------------------------------------

void AnimationEventController::StartAnimationKeyframeEvent(const std::string& ID) {
    size_t record = 0;
    size_t index = 0;
    if (!GetKeyframeEvent(ID, record, index))
        return;
    if (!animationEvents[record].keyframeEvents[index].HasEvent())
        return;
    // Hands on positions, not a pointer: the records may be edited or replaced before the frame
    // ends.
    StartRoutine(DeliverAtEndOfFrame(record, index));
}

sf::Routine AnimationEventController::DeliverAtEndOfFrame(size_t record, size_t index) {
    co_await sf::EndOfFrame{};
    // Taken before the listeners run and tested after them: once they have removed this component,
    // reading animationEvents below would touch an object that is gone.
    const sf::Ref<AnimationEventController> self(this);
    const CallbackKeyframeEvent* e = EventAt(record, index);
    if (!e)
        co_return;  // the records were changed meanwhile
    // Only records of this controller's own have listeners, so raising them copies nothing.
    if (e->onKeyframe && e->onKeyframe->ListenerCount() > 0)
        animationEvents.edit()[record].keyframeEvents[index].OnKeyframeEvent();
    // Data-bound listeners may have changed the records (or removed this component).
    if (!self)
        co_return;
    // Looked up afresh, since edit() may have cloned the list and the listeners may have reshaped
    // it, which leaves the earlier pointer stale.
    if ((e = EventAt(record, index)))
        InvokeEvent(e->ID);
}

// Goes through the clips playing on layer 0 in their order and stops at the first with a
// registration for eventName. With two clips blending and "step" registered for both, only the
// earlier one's callback runs. A registration with an empty callback still counts as found and so
// hides the static one.
void AnimationEventController::InvokeEvent(const std::string& eventName) {
    if (const sf::Animator* a = animator.get()) {
        for (const sf::PlayingClip& playing : a->GetCurrentClips(0)) {
            const auto it = temporaryEvents.find(playing.clip->name);
            if (it == temporaryEvents.end())
                continue;
            if (TemporaryEvent* t = GetTemporaryEvent(it->second, eventName)) {
                if (t->call)
                    t->call();
                // Leaving at once also means that neither the iterator nor the animator is used
                // after a callback that may have changed them.
                return;
            }
        }
    }
    InvokeStaticEvent(eventName);
}

// A name with no registration here either is dropped without a log line.
void AnimationEventController::InvokeStaticEvent(const std::string& eventName) {
    const auto it = temporaryEvents.find(staticEventName);
    if (it == temporaryEvents.end())
        return;
    if (TemporaryEvent* t = GetTemporaryEvent(it->second, eventName))
        if (t->call)
            t->call();
}

// Searches the records in order and takes the first hit, so an ID used by two clips resolves to
// the earlier record whichever clip is playing. The two outputs are written only on success.
bool AnimationEventController::GetKeyframeEvent(std::string_view ID, size_t& record,
                                                size_t& index) const {
    for (size_t r = 0; r < animationEvents.size(); ++r) {
        const auto& events = animationEvents[r].keyframeEvents;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].keyName == ID) {
                record = r;
                index = i;
                return true;
            }
        }
    }
    return false;
}

// Null when the position no longer exists, which is how a delivery that waited notices that the
// records have shrunk.
const AnimationEventController::CallbackKeyframeEvent* AnimationEventController::EventAt(
    size_t record, size_t index) const {
    if (record >= animationEvents.size())
        return nullptr;
    const auto& events = animationEvents[record].keyframeEvents;
    return index < events.size() ? &events[index] : nullptr;
}

// The pointer stays good while other callbacks are appended, because a std::list does not move its
// elements.
AnimationEventController::TemporaryEvent* AnimationEventController::GetTemporaryEvent(
    std::list<TemporaryEvent>& list, std::string_view eventName) {
    for (TemporaryEvent& t : list)
        if (t.eventName == eventName)
            return &t;
    return nullptr;
}

// ---- Animator and records -------------------------------------------------------------------

void AnimationEventController::Play(std::string_view stateName, int layer) {
    if (sf::Animator* a = animator.get())
        a->Play(stateName, layer);
}

// Compares the clip object itself, so another clip of the same name does not count; the overload
// taking a name accepts either.
bool AnimationEventController::IsPlaying(const sf::AnimationClip* clip, int layer) const {
    const sf::Animator* a = animator.get();
    if (!a || !clip)
        return false;
    for (const sf::PlayingClip& playing : a->GetCurrentClips(layer))
        if (playing.clip == clip)
            return true;
    return false;
}

bool AnimationEventController::IsPlaying(std::string_view clipName, int layer) const {
    const sf::Animator* a = animator.get();
    if (!a)
        return false;
    for (const sf::PlayingClip& playing : a->GetCurrentClips(layer))
        if (playing.clip->name == clipName)
            return true;
    return false;
}

// The new record has no clip and no events, and a name already present is simply added again. Use
// the returned reference before the next change: another push_back may move the records and
// another edit() may clone them.
AnimationEventController::AdvancedAnimationEvent& AnimationEventController::Add(
    const std::string& clipName) {
    Records::List& list = animationEvents.edit();
    list.push_back({clipName, nullptr, {}});
    return list.back();
}

// Searches from the back, so after two Add calls with one name the newer record goes first. edit()
// is called only on a hit, and the position is kept as an index because an iterator would not
// survive the clone it may make.
bool AnimationEventController::Remove(const std::string& clipName) {
    for (size_t i = animationEvents.size(); i-- > 0;) {
        if (animationEvents[i].clipName == clipName) {
            Records::List& list = animationEvents.edit();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool AnimationEventController::Contains(std::string_view name) const {
    for (const AdvancedAnimationEvent& record : animationEvents)
        if (record.clipName == name)
            return true;
    return false;
}

// Goes by the record's own clipName, so it also finds records made by Add, which FindOnFrame
// passes over for having no clip.
const AnimationEventController::AdvancedAnimationEvent*
AnimationEventController::FindAnimationEvent(std::string_view clipName) const {
    for (const AdvancedAnimationEvent& record : animationEvents)
        if (record.clipName == clipName)
            return &record;
    return nullptr;
}

std::vector<AnimationEventController::AdvancedAnimationEvent>
AnimationEventController::BuildRecords(const sf::AnimatorController& controller) {
    std::vector<AdvancedAnimationEvent> records;
    records.reserve(controller.clips.size());
    for (const auto& clip : controller.clips) {
        // Clips without events get no record, so a record's position need not match its clip's
        // position in the controller.
        if (!clip || clip->events.empty())
            continue;
        AdvancedAnimationEvent record{clip->name, clip, {}};
        // Room first: growing would copy every event made so far (events are not moved).
        record.keyframeEvents.reserve(clip->events.size());
        for (const sf::AnimationEventKey& key : clip->events)
            record.keyframeEvents.emplace_back(key.id, key.frame, sf::Event<>());
        records.push_back(std::move(record));
    }
    return records;
}

// ---- Content files ----------------------------------------------------------------------------

namespace {

using Json = nlohmann::json;
using AEC = AnimationEventController;

std::shared_ptr<const sf::AnimatorController> ReadController(const Json& value,
                                                             sf::ContentReader& reader) {
    // The static cast is unchecked and rests on asking ReadAsset for exactly this type.
    auto asset = std::static_pointer_cast<const sf::AnimatorController>(
        reader.ReadAsset(value, std::type_index(typeid(sf::AnimatorController))));
    // Both callers dereference the result at once, so a null has to end the read here.
    if (!asset)
        reader.Fail("an animator controller is required");
    return asset;
}

// Accepts two forms: a string or object stands for a controller whose clips supply the records,
// and an array lists them one by one. The array is read into a local list first, so the controller
// does not hold a half-read one.
void ReadRecords(AEC& aec, const Json& value, sf::ContentReader& reader) {
    if (value.is_string() || value.is_object()) {
        aec.animationEvents = AEC::BuildRecords(*ReadController(value, reader));
        return;
    }
    const size_t n = reader.ArraySize(value);
    AEC::Records::List records(n);
    for (size_t r = 0; r < n; ++r) {
        sf::ContentReader::Scope recordScope(reader, r);
        const Json& rj = reader.Element(value, r);
        if (!rj.is_object())
            reader.Fail("expected a record object");
        AEC::AdvancedAnimationEvent& record = records[r];
        for (auto it = rj.begin(); it != rj.end(); ++it) {
            // A misspelt key, such as "keyFrameEvents", is reported here instead of passing for a
            // record without events.
            if (it.key() != "clipName" && it.key() != "controller" &&
                it.key() != "keyframeEvents") {
                sf::ContentReader::Scope s(reader, it.key());
                reader.Fail("unknown field of an animation event record");
            }
        }
        {
            sf::ContentReader::Scope s(reader, "clipName");
            if (!rj.contains("clipName"))
                reader.Fail("missing");
            record.clipName = reader.ReadString(rj.at("clipName"));
        }
        if (rj.contains("controller")) {
            sf::ContentReader::Scope s(reader, "controller");
            // The lookup needs the record's name, which is why clipName is read first whatever the
            // order of the keys in the file.
            record.clip =
                ReadController(rj.at("controller"), reader)->FindClipShared(record.clipName);
            if (!record.clip)
                reader.Fail("the controller has no clip '" + record.clipName + "'");
        }
        // The record stays in the list without events. The list was sized up front, so the later
        // ones keep the positions the deferred bindings use.
        if (!rj.contains("keyframeEvents"))
            continue;
        sf::ContentReader::Scope s(reader, "keyframeEvents");
        const Json& ej = rj.at("keyframeEvents");
        const size_t m = reader.ArraySize(ej);
        record.keyframeEvents.reserve(m);
        for (size_t i = 0; i < m; ++i) {
            sf::ContentReader::Scope eventScope(reader, i);
            const Json& e = reader.Element(ej, i);
            if (!e.is_object() || !e.contains("ID") || !e.contains("eventKeyframe"))
                reader.Fail("expected {\"ID\", \"eventKeyframe\", \"onKeyframe\"}");
            std::string id = reader.ReadString(e.at("ID"));
            const int frame = static_cast<int>(
                reader.ReadInteger(e.at("eventKeyframe"), 0, sf::AnimationClip::kMaxFrame));
            // A missing onKeyframe gives no event at all, a present one an event that has no
            // listeners yet; the binding below needs the latter to add to.
            const bool present = e.contains("onKeyframe");
            record.keyframeEvents.emplace_back(
                std::move(id), frame,
                present ? std::optional<sf::Event<>>(sf::Event<>()) : std::nullopt);
        }
        // Bound once the file's objects exist, into the records the controller then holds.
        for (size_t i = 0; i < m; ++i) {
            const Json& e = ej.at(i);
            if (!e.contains("onKeyframe"))
                continue;
            sf::ContentReader::Scope eventScope(reader, i);
            sf::ContentReader::Scope bindScope(reader, "onKeyframe");
            // Captures positions because the binding runs later, when the local list has been
            // moved away and another read may have replaced the records; the tests then drop it.
            // The controller itself is held by reference and must still exist at that time.
            reader.DeferEventBindings(e.at("onKeyframe"), [&aec, r, i](std::function<void()> call) {
                if (r >= aec.animationEvents.size() ||
                    i >= aec.animationEvents[r].keyframeEvents.size() ||
                    !aec.animationEvents[r].keyframeEvents[i].onKeyframe)
                    return;  // read again since
                aec.animationEvents.edit()[r].keyframeEvents[i].onKeyframe->AddListener(
                    std::move(call));
            });
        }
    }
    // Has to be in place before the deferred bindings run, or their bounds tests would find no
    // record to bind to.
    aec.animationEvents = std::move(records);
}

/// The records as text: each clip with its keyframe events and their listeners.
std::string RecordsText(const AEC& aec) {
    // A clip Run with an event step on frame 4 reads as the name and the clip's address followed
    // by "step/4/2" when two listeners are attached, "step/4/0" when there are none yet and
    // "step/4/-" when the event has no onKeyframe.
    std::string text;
    for (const auto& record : aec.animationEvents) {
        text += record.clipName + " @" + sf::detail::AddressText(record.clip.get()) + ":";
        for (const auto& e : record.keyframeEvents)
            text += " " + e.keyName + "/" + std::to_string(e.eventKeyframe) + "/" +
                    (e.onKeyframe ? std::to_string(e.onKeyframe->ListenerCount()) : "-");
        text += "; ";
    }
    return text;
}

}  // namespace

void RegisterAnimationEventControllerType(sf::TypeRegistry& registry) {
    // The reader given for metaFile does nothing, so a file may carry the field and its value is
    // dropped. The records need their own reader and text form because they come in two shapes and
    // bind listeners late.
    registry.Component<AEC>("AnimationEventController")
        .Field("animator", &AEC::animator)
        .FieldWith("metaFile", [](AEC&, const Json&, sf::ContentReader&) {})  // tools only
        .FieldWith("animationEvents", ReadRecords, RecordsText);
}

}  // namespace Brindle
