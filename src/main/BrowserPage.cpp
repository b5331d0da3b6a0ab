#include "main/BrowserPage.h"

#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runners/Player.h"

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

namespace {

const sf::Node* FindWidget(const char* path) {
    const auto game = running.lock();
    sf::Engine* engine = game ? game->engine() : nullptr;
    return engine ? sf::ui::FindOnScreen(*engine, path) : nullptr;
}

}  // namespace

// What the page's tests look at (web/test): where a widget is on the screen, as "x y width
// height" in CSS pixels (empty when it is not on the screen), and the text of its label.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stillfire_widget_rect(const char* path) {
    static std::string text;
    text.clear();
    if (const sf::Node* node = FindWidget(path)) {
        const sf::ScreenRect rect = sf::ui::FrameOf(*node).rect;
        text = std::to_string(rect.x) + " " + std::to_string(rect.y) + " " +
               std::to_string(rect.width) + " " + std::to_string(rect.height);
    }
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* stillfire_widget_text(const char* path) {
    static std::string text;
    const sf::Node* node = FindWidget(path);
    const auto* label = node ? node->GetComponentInChildren<sf::ui::Text>() : nullptr;
    text = label ? label->text : "";
    return text.c_str();
}

// The player's runner in the match under way: "x z state attack-cooldown", or empty.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stillfire_player() {
    static std::string text;
    text.clear();
    const auto game = running.lock();
    sf::Engine* engine = game ? game->engine() : nullptr;
    const Ingame* match = engine ? engine->FindComponent<Ingame>() : nullptr;
    if (const Player* player = match ? match->GetPlayer() : nullptr) {
        const glm::vec3 at = player->node()->position();
        text = std::to_string(at.x) + " " + std::to_string(at.z) + " " +
               std::string(player->GetCurrentStateId()) + " " +
               std::to_string(player->GetCurrentAttackCooldown());
    }
    return text.c_str();
}

// Every heap allocation of the page's program is counted on its way to emscripten's allocator,
// whose malloc, calloc and realloc are weak and are replaced here, so the browser build can be
// held to the desktop's zero allocations in a match frame (tools/web_bench.sh).
namespace {
unsigned long long heapAllocations = 0;
}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
    ++heapAllocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    ++heapAllocations;
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    ++heapAllocations;
    return __libc_realloc(block, size);
}

void free(void* block) {
    __libc_free(block);
}

EMSCRIPTEN_KEEPALIVE double stillfire_heap_allocations() {
    return static_cast<double>(heapAllocations);
}
}
