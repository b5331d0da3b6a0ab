#pragma once
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf::ui {
class Image;
}

namespace Brindle::UI {

/// Fades the full-screen image on its node: fading in takes it from the cover colour to
/// transparent (the view shows), fading out from transparent to the cover colour. Every living
/// fader is registered, so that all can be faded together.
///
/// A fade clears isFading, waits its startup time (at least until the next frame), calls
/// onStart and raises its start event; if another fade of this fader began animating during
/// the wait it then only reports its end. Otherwise it sets isFading, animates the colour
/// linearly in game time over `duration` and, in the frame after the end colour was written,
/// clears isFading, calls onComplete and raises its finish event.
class ImageFader : public sf::Component {
public:
    SF_COMPONENT(ImageFader)

    using Callback = std::function<void()>;

    /// Time and startup wait of a fade, seconds.
    struct Option {
        float fadeTime = 0.0f;
        float waitBeforeStartup = 0.0f;
    };

    /// The framework's suggested fade time, seconds, for callers.
    static constexpr float defaultFadeTime = 2.0f;

    /// The cover colour.
    glm::vec4 fadeOutColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Fade in once before the first frame.
    bool fadeInOnStart = false;
    Option fadeIn;
    Option fadeOut;
    sf::Event<> onFadeInStart;
    sf::Event<> onFadeInFinish;
    sf::Event<> onFadeOutStart;
    sf::Event<> onFadeOutFinish;

    ImageFader() = default;
    ImageFader(const ImageFader&) = default;
    ~ImageFader() override;

    /// Whether a fade of this fader is animating.
    bool IsFading() const { return run_.isFading; }

    void FadeIn();
    void FadeOut();
    void FadeOut(Callback onStart, Callback onComplete);
    void FadeOut(float time);
    /// Transparent (true) or the cover colour (false) at once.
    void FadeImmediately(bool fadeIn);
    /// The fade routine, for the caller to run (the operations above run it on this fader).
    sf::Routine Fade(bool fadeIn, float duration, float waitStartup, Callback onStart = nullptr,
                     Callback onComplete = nullptr);
    /// Waits, a frame at a time, while a fade animates, then runs Fade to its end.
    sf::Routine WaitFadeAndFade(bool fadeIn, float duration, float waitStartup,
                                Callback onStart = nullptr, Callback onComplete = nullptr);

    /// Starts Fade(fadeIn, duration, 0) of every registered fader on `caller` and ends when
    /// all of those fades have ended.
    static sf::Routine FadeAllCameras(sf::Component* caller, bool fadeIn, float duration);
    /// FadeImmediately on every registered fader, in the order they were created.
    static void FadeAllCamerasImmediately(bool fadeIn);
    /// The living faders of this thread's engines, in the order they were created.
    static const std::vector<ImageFader*>& cameraFades();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unregister();
    sf::ui::Image* image() const { return run_.image.get(); }

    struct Run {
        bool isFading = false;
        bool registered = false;
        sf::Ref<sf::ui::Image> image;
    };
    sf::FreshOnCopy<Run> run_;
};

}  // namespace Brindle::UI
