/*
 * Hands out audio sources that sit as components on one node in the persistent scene. Get prefers
 * an idle pooled source and adds an extra one when the whole pool is busy; a finished extra is not
 * reused but destroyed by a later Get that again finds the pool busy. ClipCount and InitializeAll
 * look at the pool alone. Sources are held through sf::Ref and tested for null at each use.
 */
#include "app/AudioSourceContainer.h"

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
/// Room for a clip name in every pooled source, so handing a source its clip never allocates.
constexpr size_t kClipNameRoom = 64;

sf::Engine& CurrentEngine() {
    sf::Engine* engine = sf::Engine::Current();
    if (!engine) {
        sf::Log::Error("AudioSourceContainer: no engine on this thread");
        std::abort();
    }
    return *engine;
}
}  // namespace

AudioSourceContainer::AudioSourceContainer(int preloadCount)
    : AudioSourceContainer(CurrentEngine(), preloadCount) {}

AudioSourceContainer::AudioSourceContainer(sf::Engine& engine, int preloadCount) : engine(&engine) {
    sf::Node* carrier = engine.CreateNodeIn(engine.persistentScene(), "AudioSourceContainer");
    audioSourceGameObject = carrier;
    // A negative count converted to size_t would be enormous and make reserve throw, hence the 0;
    // the loop then adds nothing and the pool stays empty.
    audioSources.reserve(preloadCount > 0 ? preloadCount : 0);
    for (int i = 0; i < preloadCount; ++i) {
        sf::AudioSource* source = carrier->AddComponent<sf::AudioSource>();
        source->clip.reserve(kClipNameRoom);
        audioSources.emplace_back(source);
    }
}

AudioSourceContainer::~AudioSourceContainer() {
    if (sf::Node* carrier = audioSourceGameObject.get())
        engine->Destroy(carrier);
}

void AudioSourceContainer::Reset(sf::AudioSource& source) {
    source.dopplerLevel = 0.0f;
    source.volume = 1.0f;
    source.pitch = 1.0f;
    source.loop = false;
    source.Stop();
}

sf::AudioSource* AudioSourceContainer::Get(sf::AudioMixerGroup* group) {
    if (!group)
        return nullptr;
    for (const sf::Ref<sf::AudioSource>& ref : audioSources) {
        sf::AudioSource* source = ref.get();
        if (!source || source->isPlaying())
            continue;
        source->SetOutputAudioMixerGroup(group);
        Reset(*source);
        return source;
    }
    // Reached only when no pooled source is idle. Extras that have ended are cleared first, so
    // their number follows the sounds still playing rather than growing with each request.
    ReclaimExtras();
    sf::Node* carrier = audioSourceGameObject.get();
    if (!carrier)
        return nullptr;
    sf::AudioSource* extra = carrier->AddComponent<sf::AudioSource>();
    extra->SetOutputAudioMixerGroup(group);
    Reset(*extra);
    extraSources.emplace_back(extra);
    return extra;
}

void AudioSourceContainer::ReclaimExtras() {
    // A playing extra stays listed, one that has ended is destroyed and dropped, and one that is
    // already gone is just dropped.
    std::erase_if(extraSources, [&](const sf::Ref<sf::AudioSource>& ref) {
        sf::AudioSource* source = ref.get();
        if (source && source->isPlaying())
            return false;
        if (source)
            engine->Destroy(source);  // deferred: a caller may still touch it this frame
        return true;
    });
}

int AudioSourceContainer::ClipCount(std::string_view name, sf::AudioSource*& first) const {
    first = nullptr;
    int count = 0;
    for (const sf::Ref<sf::AudioSource>& ref : audioSources) {
        sf::AudioSource* source = ref.get();
        // The name alone is not enough: Reset does not clear the clip, so an idle source can still
        // carry the name of its last sound.
        if (!source || !source->clipData() || !source->isPlaying() || source->clip != name)
            continue;
        if (!first)
            first = source;
        ++count;
    }
    return count;
}

void AudioSourceContainer::InitializeAll() {
    for (const sf::Ref<sf::AudioSource>& ref : audioSources)
        if (sf::AudioSource* source = ref.get())
            Reset(*source);
}
