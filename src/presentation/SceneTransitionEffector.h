#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace sf
namespace Brindle {
class AnimationEventController;
}

/// The transition cover: an animated full-screen screen over everything, with a touch mask
/// that swallows touches from the moment it starts to close until it has opened again, a sound
/// as it closes and as it opens, and an optional loading label ("Loading 42%"). Cover calls
/// back once the screen is fully hidden, Uncover once it shows again; each new request replaces
/// the callback of the one before. Made from the template "UI/UISceneTransition".
class SceneTransitionEffector : public sf::Component {
public:
    SF_COMPONENT(SceneTransitionEffector)

    using Callback = std::function<void()>;

    /// A full-screen mask that swallows touches while the cover is in use.
    sf::Ref<sf::Node> backTouchMask;
    /// The visible cover.
    sf::Ref<sf::Node> baseObject;
    sf::Ref<sf::AudioSource> sfx_cover;
    sf::Ref<sf::AudioSource> sfx_uncover;
    /// Plays the cover's states and calls back on their first and last frames.
    sf::Ref<Brindle::AnimationEventController> aec;
    sf::Ref<sf::ui::Text> textLoading;

    /// What to call once the cover has closed or opened; a copy carries none.
    struct Callbacks {
        Callback onCovered;
        Callback onUncovered;
    };
    sf::FreshOnCopy<Callbacks> callbacks;
    bool isShowLoading = false;
    /// The percentage the label shows, 0 to 99.
    float progress = 0.0f;

    SceneTransitionEffector() = default;

    void Awake() override;

    void Cover(Callback onCover, bool showLoading);
    /// Whether the cover is closing, closed or opening (it swallows touches meanwhile).
    bool IsCovering() const;
    void Uncover(Callback onUncover);
    /// Creeps the label up by a random step (the argument is not used); never above 99.
    void SetProgress(float progress);
    void CompletedLoading();

private:
    void SetLabel(int percent);
};
