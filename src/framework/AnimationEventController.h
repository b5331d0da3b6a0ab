#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf {
class Animator;
struct AnimatorController;
class TypeRegistry;
}  // namespace sf

namespace Brindle {

/// Authoring bookkeeping written by the tools; nothing reads it at run time.
struct AnimationEventControllerMetaFile {
    struct MetaData {
        std::string creationTime;
        std::string latelyModifiedTime;
        std::string sceneName;
        std::string objectName;
        std::string path;
        int instanceID = 0;
    };
    MetaData current;
};

/// An event placed on a frame of a clip.
class KeyframeEvent {
public:
    KeyframeEvent(std::string ID, int eventKeyframe);
    virtual ~KeyframeEvent() = default;

    virtual bool HasEvent() const = 0;
    virtual void OnKeyframeEvent() = 0;

    std::string ID;
    int eventKeyframe = 0;  ///< frame of the clip, counted from 0
};

/// Runs callbacks on the keyframe events of an animator's clips, at the end of the frame in
/// which playback passed them. Code registers a callback for an event name in any clip (a
/// static event), for an event name in one clip, or for the event on the first or last frame
/// of a clip. Per keyframe event at most one registered callback runs: the one bound to the
/// first playing clip of layer 0 that has one, else the static one.
class AnimationEventController final : public sf::Component, public sf::AnimationEventReceiver {
public:
    SF_COMPONENT(AnimationEventController)

    using Callback = std::function<void()>;

    class CallbackKeyframeEvent : public KeyframeEvent {
    public:
        CallbackKeyframeEvent(std::string ID, int eventKeyframe,
                              std::optional<sf::Event<>> onKeyframe);
        /// Whether the data put an event here; without one the keyframe runs nothing at all.
        bool HasEvent() const override { return onKeyframe.has_value(); }
        void OnKeyframeEvent() override;

        std::string keyName;                    ///< the ID; used for look-up
        std::optional<sf::Event<>> onKeyframe;  ///< listeners bound in scene data
    };

    /// The keyframe events of one clip.
    struct AdvancedAnimationEvent {
        std::string clipName;
        std::shared_ptr<const sf::AnimationClip>
            clip;  ///< its own name is what registration matches
        std::vector<CallbackKeyframeEvent> keyframeEvents;
    };

    /// The records, shared by a controller and its copies until one of them changes its own:
    /// the runners cloned from one model then hold a single table. Records with listeners
    /// bound in scene data are copied instead, so that each copy's listeners call into its own
    /// tree: shared records never have listeners.
    class Records {
    public:
        using List = std::vector<AdvancedAnimationEvent>;

        Records() = default;
        Records(List list);
        // Shares the list, or copies it when listeners are bound, which a clone redirects.
        Records(const Records& other);
        Records& operator=(const Records& other);
        Records& operator=(List list);

        const List& list() const;
        size_t size() const { return list().size(); }
        bool empty() const { return list().empty(); }
        List::const_iterator begin() const { return list().begin(); }
        List::const_iterator end() const { return list().end(); }
        const AdvancedAnimationEvent& operator[](size_t i) const { return list()[i]; }

        /// The records to change, made this controller's own first.
        List& edit();
        /// Whether another controller reads these same records.
        bool shared() const { return list_.use_count() > 1; }

    private:
        std::shared_ptr<List> list_;
    };

    struct TemporaryEvent {
        TemporaryEvent(std::string eventName, Callback call);
        std::string eventName;
        Callback call;
    };

    static constexpr std::string_view staticEventName = "s_static_event";

    sf::Ref<sf::Animator> animator;  ///< set in scene data; the node's animator when left empty
    std::shared_ptr<const AnimationEventControllerMetaFile> metaFile;
    Records animationEvents;
    /// Callbacks by clip name or static key, registered at run time: a copy has none. Lists
    /// keep a running callback in place while it registers more, and take room per callback
    /// (a runner registers one or two per clip).
    sf::FreshOnCopy<std::map<std::string, std::list<TemporaryEvent>, std::less<>>> temporaryEvents;

    /// Entry point for the animator: delivers the keyframe event with that ID at the end of
    /// the frame. An ID that names no keyframe event does nothing.
    void StartAnimationKeyframeEvent(const std::string& ID);

    bool RegisterEvent(const std::string& eventName, Callback call);
    bool RegisterEvent(const std::string& clipName, const std::string& eventName, Callback call);
    /// Binds to the keyframe event on frame 0 of the clip; false when there is none.
    bool RegisterStartEvent(const std::string& clipName, Callback call);
    /// Binds to the keyframe event on the clip's last frame; false when there is none.
    bool RegisterLastEvent(const std::string& clipName, Callback call);
    /// The keyframe event on the clip's last frame, which RegisterLastEvent binds to, or null.
    const CallbackKeyframeEvent* FindLastEvent(std::string_view clipName) const;

    void Play(std::string_view stateName, int layer);
    bool IsPlaying(const sf::AnimationClip* clip, int layer) const;
    bool IsPlaying(std::string_view clipName, int layer) const;

    /// Appends a record without clip and events; the reference lasts until the next Add/Remove.
    AdvancedAnimationEvent& Add(const std::string& clipName);
    /// Removes the last record of that clip name.
    bool Remove(const std::string& clipName);
    bool Contains(std::string_view name) const;

    /// One record per clip of the controller that has keyframe events, every event with a
    /// present (empty) onKeyframe, in the controller's clip order.
    static std::vector<AdvancedAnimationEvent> BuildRecords(
        const sf::AnimatorController& controller);
    /// Index of a clip's last frame: length × frame rate, rounded half to even, minus one.
    static int LastFrameIndex(const sf::AnimationClip& clip);

    void Awake() override;
    void OnAnimationEvent(const std::string& id) override { StartAnimationKeyframeEvent(id); }

private:
    bool Register(const std::string& clipName, const std::string& eventName, Callback call);
    /// The first keyframe event whose keyName is ID, as record and event indices.
    bool GetKeyframeEvent(std::string_view ID, size_t& record, size_t& index) const;
    const CallbackKeyframeEvent* EventAt(size_t record, size_t index) const;
    static TemporaryEvent* GetTemporaryEvent(std::list<TemporaryEvent>& list,
                                             std::string_view eventName);
    void InvokeEvent(const std::string& eventName);
    void InvokeStaticEvent(const std::string& eventName);
    const AdvancedAnimationEvent* FindAnimationEvent(std::string_view clipName) const;
    template <class Pick>
    const CallbackKeyframeEvent* FindOnFrame(std::string_view clipName, Pick frameOf) const;
    sf::Routine DeliverAtEndOfFrame(size_t record, size_t index);
};

/// Registers the "AnimationEventController" component for content files. Its
/// "animationEvents" is either the resource path of an animator controller (one record per
/// clip with events, all present) or a list of records
/// {"clipName", "controller", "keyframeEvents": [{"ID", "eventKeyframe", "onKeyframe"}]}, where
/// a key "onKeyframe" (a list of method bindings, possibly empty) makes the event present.
void RegisterAnimationEventControllerType(sf::TypeRegistry& registry);

}  // namespace Brindle
