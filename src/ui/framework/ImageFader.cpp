/*
 * Blends an image's color between fully transparent and fadeOutColor, and keeps a list of live
 * faders so that they can be faded together. Fading in clears the image; fading out brings it up
 * to fadeOutColor. Awake puts a fader on the list, and OnDestroy or the destructor takes it off.
 * The timed fades all run through the Fade routine, and run_.isFading tells its other runs that
 * one is animating.
 */
#include "ui/framework/ImageFader.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"

namespace Brindle::UI {
namespace {

constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

// Faders live on the engine's thread; each thread keeps its own list.
std::vector<ImageFader*>& Registry() {
    thread_local std::vector<ImageFader*> faders;
    return faders;
}

bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = a - b;
    // Compares the squared distance, so colors less than 0.00001 apart count as the same; this
    // absorbs rounding in the blend.
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

ImageFader::~ImageFader() {
    Unregister();
}

const std::vector<ImageFader*>& ImageFader::cameraFades() {
    // This is the live list, which changes as faders wake and go; copy it before doing anything
    // that may create or destroy one.
    return Registry();
}

void ImageFader::Awake() {
    run_.image = node()->GetComponent<sf::ui::Image>();
    Registry().push_back(this);
    run_.registered = true;
}

void ImageFader::Start() {
    if (fadeInOnStart)
        FadeIn();
}

void ImageFader::OnDestroy() {
    Unregister();
}

void ImageFader::Unregister() {
    // Lets OnDestroy and the destructor both call this, and covers a fader that never woke.
    if (!run_.registered)
        return;
    std::erase(Registry(), this);
    run_.registered = false;
}

void ImageFader::FadeIn() {
    StartRoutine(Fade(true, fadeIn.fadeTime, fadeIn.waitBeforeStartup));
}

void ImageFader::FadeOut() {
    StartRoutine(Fade(false, fadeOut.fadeTime, fadeOut.waitBeforeStartup));
}

void ImageFader::FadeOut(Callback onStart, Callback onComplete) {
    StartRoutine(Fade(false, fadeOut.fadeTime, fadeOut.waitBeforeStartup, std::move(onStart),
                      std::move(onComplete)));
}

void ImageFader::FadeOut(float time) {
    StartRoutine(Fade(false, time, 0.0f));
}

void ImageFader::FadeImmediately(bool in) {
    // Raises no event and calls no callback, unlike the timed fades.
    if (sf::ui::Image* img = image())
        img->color = in ? kTransparent : fadeOutColor;
}

sf::Routine ImageFader::Fade(bool in, float duration, float waitStartup, Callback onStart,
                             Callback onComplete) {
    // The routine may run on another component (FadeAllCameras): it ends if this fader goes.
    const sf::Ref<ImageFader> self(this);
    // Cleared before the wait, so that the test after it finds a fade that began meanwhile. Of two
    // fades asked for together, one waiting 1 s and one waiting 0.2 s and lasting 2 s, the second
    // animates and the first only reports its end.
    run_.isFading = false;
    co_await sf::WaitForSeconds(waitStartup);
    if (!self)
        co_return;
    if (onStart)
        onStart();
    (in ? onFadeInStart : onFadeOutStart).Invoke();

    sf::ui::Image* img = image();
    // Another fade of this fader began animating during the wait: report the end only.
    if (run_.isFading || !img) {
        if (onComplete)
            onComplete();
        (in ? onFadeInFinish : onFadeOutFinish).Invoke();
        co_return;
    }
    const glm::vec4 start = in ? fadeOutColor : kTransparent;
    const glm::vec4 end = in ? kTransparent : fadeOutColor;
    run_.isFading = true;
    // The image jumps to the start color, whatever it showed before.
    img->color = start;
    const double t0 = engine().time();
    for (;;) {
        img = image();
        if (!img || SameColor(img->color, end))
            break;
        // With a duration of 2 s, u is 0.25 after half a second. A duration of 0 gives 1 at once,
        // and the end is reported one frame later, when the loop finds the end color.
        const float u =
            duration > 0
                ? std::clamp(static_cast<float>((engine().time() - t0) / duration), 0.0f, 1.0f)
                : 1.0f;
        img->color = start + (end - start) * u;
        co_await sf::NextFrame{};
        // A fader gone in mid-fade ends the routine with neither onComplete nor the finish event.
        if (!self)
            co_return;
    }
    run_.isFading = false;
    if (onComplete)
        onComplete();
    (in ? onFadeInFinish : onFadeOutFinish).Invoke();
}

sf::Routine ImageFader::WaitFadeAndFade(bool in, float duration, float waitStartup,
                                        Callback onStart, Callback onComplete) {
    const sf::Ref<ImageFader> self(this);
    while (run_.isFading) {
        co_await sf::NextFrame{};
        if (!self)
            co_return;
    }
    // Awaited, so this routine ends only when the fade has ended.
    co_await Fade(in, duration, waitStartup, std::move(onStart), std::move(onComplete));
}

sf::Routine ImageFader::FadeAllCameras(sf::Component* caller, bool in, float duration) {
    // The handles of the fades started, so that this routine ends when they all have. The
    // list is copied: a fade may create or destroy faders.
    const std::vector<ImageFader*> faders = Registry();
    std::vector<sf::RoutineHandle> fades;
    // The routines belong to `caller`, while the state and events used are those of each fader.
    for (ImageFader* f : faders)
        fades.push_back(caller->StartRoutine(f->Fade(in, duration, 0.0f)));
    // All fades are started before the first is awaited, so they run side by side: three of 0.5 s
    // take about 0.5 s together.
    for (sf::RoutineHandle h : fades)
        co_await h;
}

void ImageFader::FadeAllCamerasImmediately(bool in) {
    const std::vector<ImageFader*> faders = Registry();
    for (ImageFader* f : faders)
        f->FadeImmediately(in);
}

}  // namespace Brindle::UI
