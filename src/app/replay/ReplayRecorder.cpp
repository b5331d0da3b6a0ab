#include "app/replay/ReplayRecorder.h"

#include "match/Ingame.h"
#include "match/MatchStateHash.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/resources/Resources.h"

namespace {

sf::Input& InputOf(sf::Engine& engine) {
    if (sf::Input* input = engine.GetSystem<sf::Input>())
        return *input;
    return engine.AddSystem<sf::Input>();
}

}  // namespace

ReplayRecorder::ReplayRecorder(sf::Engine& engine, const Replay& header, size_t reserveFrames)
    : engine_(engine), input_(InputOf(engine)), controls_(input_) {
    replay_.stage = header.stage;
    replay_.seed = header.seed;
    replay_.model = header.model;
    replay_.frames.reserve(reserveFrames);
    replay_.pointers.reserve(reserveFrames);
    pointerListener_ = input_.onPointer.AddListener([this](const sf::PointerEvent& e) {
        // A frame holds at most 65535 of them; more in one frame is no hand's doing.
        if (stopped_ || pendingPointers_ == UINT16_MAX)
            return;
        replay_.pointers.push_back(ReplayControls::ToReplay(e));
        ++pendingPointers_;
    });
    pollListener_ = input_.onPolled.AddListener([this] {
        if (!stopped_)
            pending_ = controls_.Read();
    });
}

ReplayRecorder::~ReplayRecorder() {
    input_.onPolled.RemoveListener(pollListener_);
    input_.onPointer.RemoveListener(pointerListener_);
}

void ReplayRecorder::EndFrame() {
    if (stopped_)
        return;
    pending_.deltaTime = engine_.unscaledDeltaTime();
    pending_.pointerCount = pendingPointers_;
    pendingPointers_ = 0;
    replay_.frames.push_back(pending_);
    if (!result_) {
        // The course comes in during the run; its match is watched from the frame it is there.
        if (Ingame* match = engine_.FindComponent<Ingame>()) {
            match_ = match;
            result_ = std::make_unique<MatchResultWatch>(*match);
        }
        return;
    }
    stopped_ = result_->announced();
}

Replay ReplayRecorder::Finish() const {
    Replay out = replay_;
    out.content = sf::ContentFilesRead(sf::Resources::Of(engine_).dataFolder().root());
    out.contentHash = ContentDigest(out.content);
    if (const Ingame* match = match_.get()) {
        out.outcome = OutcomeOf(*match);
        out.stateHash = MatchStateHash(*match);
    }
    return out;
}
