/*
 * Keeps the documentation's examples working by extracting fenced blocks from the Markdown files
 * and feeding them to the real loaders. JSON blocks are loaded as a scene, an asset or a template
 * in an engine with the game's systems; input blocks go to the scripted input reader. Both tests
 * first require at least one example, so a wrong folder or fence name cannot pass unnoticed.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace {

/// A fenced block of a document.
struct Example {
    std::string where;  ///< file:line of the opening fence
    std::string text;
};

/// Every block fenced as `language` of every Markdown file under the folder.
std::vector<Example> FencedExamples(const std::filesystem::path& folder,
                                    std::string_view language) {
    std::vector<Example> examples;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".md")
            continue;
        std::ifstream in(entry.path());
        const std::string name = entry.path().filename().string();
        // Null outside a wanted block. It points into the vector, which is sound because nothing
        // is appended while a block is open.
        Example* open = nullptr;
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // Only spaces count as indentation, so fences inside list items are found. A blank
            // line has no such position and gets an empty view.
            const size_t indent = line.find_first_not_of(' ');
            const std::string_view fence = indent == std::string::npos
                                               ? std::string_view()
                                               : std::string_view(line).substr(indent);
            if (open) {
                // Inside a block, any line starting with three backticks closes it, whatever
                // follows them.
                if (fence.starts_with("```"))
                    open = nullptr;
                else
                    open->text += line + "\n";
            } else if (fence.starts_with("```") && fence.substr(3) == language) {
                // The rest of the fence line must equal the language exactly. Blocks in other
                // languages are passed over, and their bare closing fence has an empty language,
                // so it opens nothing.
                examples.push_back({name + ":" + std::to_string(number), {}});
                open = &examples.back();
            }
        }
    }
    return examples;
}

TEST(DocsExamples, EveryJsonExampleLoadsWithTheGamesTypesAndContent) {
    const std::vector<Example> examples = FencedExamples(STILLFIRE_DOCS_DIR, "json");
    ASSERT_FALSE(examples.empty());
    RegisterGameTypesOnce();
    for (const Example& example : examples) {
        SCOPED_TRACE(example.where);
        // A new engine for each example, so none can lean on what an earlier one loaded.
        sf::EngineSettings settings;
        settings.deterministic = true;
        sf::Engine engine(settings);
        AddGameSystems(engine);
        sf::Resources& resources = sf::Resources::Of(engine);
        // Starts after the setup, so only messages from loading the example are judged.
        sf::LogCapture log;

        // Exceptions are off and comments are allowed. A syntax error yields a discarded value,
        // which is not an object, so the assertion below reports the text.
        const nlohmann::json doc = nlohmann::json::parse(example.text, nullptr, false, true);
        ASSERT_TRUE(doc.is_object()) << example.text;
        const sf::TypeInfo* type = doc.contains("type") && doc["type"].is_string()
                                       ? resources.registry().Find(doc["type"].get<std::string>())
                                       : nullptr;
        // The order decides: a "nodes" key means a scene, then a known asset type means an asset.
        // Anything else, including an unknown type, is tried as a template.
        if (doc.contains("nodes")) {
            EXPECT_NE(sf::SceneManager::Of(engine).LoadSceneFromString(example.text, "DocsExample",
                                                                       sf::LoadSceneMode::Additive),
                      nullptr);
        } else if (type && type->kind == sf::TypeKind::Asset) {
            EXPECT_NE(resources.LoadAssetFromString(type->type, example.text, example.where),
                      nullptr);
        } else {
            EXPECT_NE(resources.LoadTemplateFromString(example.text, example.where), nullptr);
        }
        // A loader may return a result and still log an error, so both are checked; warnings are
        // accepted.
        for (const auto& entry : log.entries())
            EXPECT_NE(entry.level, sf::LogLevel::Error) << entry.message;
    }
}

TEST(DocsExamples, EveryInputScriptExampleReads) {
    const std::vector<Example> examples = FencedExamples(STILLFIRE_DOCS_DIR, "input");
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples) {
        SCOPED_TRACE(example.where);
        sf::ScriptedInputSource script;
        EXPECT_TRUE(script.Load(example.text));
        // Without this, a block that reads successfully but yields no entries would pass.
        EXPECT_FALSE(script.entries().empty());
    }
}

}  // namespace
