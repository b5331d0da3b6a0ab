// Feeds one input to the content readers: a data asset of the type its "type" names (stage
// records, animator controllers with their clips, model variants, ...), a scene
// ({"nodes": [...]}) or else a template. Everything is built in a headless world over the
// shipped content folder, so references to other files resolve, and destroyed again.
// Broken input must come back as a logged content error, never as a crash, a hang or
// undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/NodeFile.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace {

/// The world every input is read in; made once, as the game makes one for a match.
struct World {
    World() {
        RegisterGameTypesOnce();
        sf::EngineSettings settings;
        settings.deterministic = true;
        engine = std::make_unique<sf::Engine>(settings);
        AddGameSystems(*engine);
        // Content errors are what broken input should give; nobody needs to read them.
        sf::Log::SetMinimumLevel(sf::LogLevel::Error);
        sf::Log::SetThreadSink([](sf::LogLevel, std::string_view) {});
    }
    std::unique_ptr<sf::Engine> engine;
};

void ReadContent(World& world, std::string_view text) {
    sf::Resources& resources = sf::Resources::Of(*world.engine);
    const sf::ContentFile file = sf::ParseContent(text, "<fuzz>");
    if (!file.ok())
        return;
    const sf::Json& doc = *file.document;
    if (doc.is_object()) {
        if (auto type = doc.find("type"); type != doc.end() && type->is_string()) {
            const sf::TypeInfo* info = resources.registry().Find(type->get<std::string>());
            if (info && info->kind == sf::TypeKind::Asset) {
                resources.LoadAssetFromString(info->type, text, "<fuzz>");
                return;
            }
        }
        if (doc.contains("nodes")) {
            std::vector<sf::Node*> roots;
            if (sf::BuildSceneNodes(resources, doc, "<fuzz>", roots))
                for (sf::Node* root : roots)
                    world.engine->DestroyImmediate(root);
            return;
        }
    }
    if (sf::Node* root = resources.LoadTemplateFromString(text, "<fuzz>"))
        world.engine->DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept to the end of the process: engine objects must not outlive the thread's object
    // table, which goes before static objects do.
    static World* world = new World;
    ReadContent(*world, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
