#include "main/BrowserPage.h"

#include <emscripten.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

std::weak_ptr<WindowedGame> running;
bool hidden = false;

}  // namespace

// Called by the page (web/page/game.js) when it is hidden, shown or closed. A page that is
// hidden gets no animation frames, so the pause reaches the game at once, not in a frame: the
// game saves its profile on it, and the page's storage writes it to IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void stillfire_page_visibility(int visible) {
    if (hidden == !visible)
        return;
    hidden = !visible;
    if (const auto game = running.lock())
        if (sf::Engine* engine = game->engine()) {
            sf::Log::Info(hidden ? "[Page] hidden: pausing" : "[Page] shown: resuming");
            engine->SendApplicationPause(hidden);
        }
}

EM_JS(void, stillfire_game_ended, (int status), {
    if (Module.onGameEnded)
        Module.onGameEnded(status);
});

void PlayInPage(const WindowedGameOptions& options) {
    running = PlayWindowedGame(
        options, [](WindowedGameStatus status) { stillfire_game_ended(static_cast<int>(status)); });
}
