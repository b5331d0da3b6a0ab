// Cloning a template copies every authored field. Each shipped template and scene, and a small
// template for each component kind that none of them holds, is cloned, and the clone must read
// as its source field by field (references compared by where they point inside their own tree).

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/resources/FieldText.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;

/// Templates of the component kinds that no shipped file holds, each field given a value
/// other than its default.
struct KindFixture {
    const char* kind;
    const char* json;
};

constexpr KindFixture kFixtures[] = {
    {"ImageFader", R"({"name": "Fader", "components": [
        {"type": "ImageFader", "fadeInOnStart": true,
         "fadeIn": {"fadeTime": 0.7, "waitBeforeStartup": 0.2},
         "fadeOut": {"fadeTime": 1.3, "waitBeforeStartup": 0.4},
         "onFadeInFinish": [{"target": "fader", "method": "FadeOut"}], "id": "fader"}]})"},
    {"PlaneCollider", R"({"name": "Floor", "components": [
        {"type": "PlaneCollider", "center": [0, -1, 2], "isTrigger": true, "friction": 0.2,
         "bounciness": 0.5}]})"},
    {"SceneTransitionManager", R"({"name": "Covers", "components": [
        {"type": "SceneTransitionManager"}]})"},
    {"UISwiper", R"({"name": "Pages", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]},
        {"type": "UISwiper", "threshold": 0.3, "duration": 0.25, "totalPages": 4,
         "currentPage": 2, "onFlip": [{"target": "pages", "method": "Close"}]},
        {"type": "UIBase", "id": "pages"}]})"},
    {"UITabButton", R"({"name": "Tab", "components": [
        {"type": "RectTransform"}, {"type": "Image", "id": "image"},
        {"type": "Button"},
        {"type": "UITabButton", "focusOutTextColor": [0.5, 0.5, 0.5, 1],
         "focusOnTextColor": [1, 0.9, 0.2, 1], "useSetFocusImageColor": true,
         "focusOutImageColor": [0.2, 0.2, 0.2, 1], "focusOnImageColor": [0.9, 0.9, 0.9, 1],
         "imgLabel": ["image"], "textLabel": "label"}],
        "children": [{"name": "Label", "components": [
            {"type": "RectTransform"}, {"type": "Text", "text": "Tab", "id": "label"}]}]})"},
};

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

/// Where a node stands in its tree, for messages.
std::string PathOf(const sf::Node& node) {
    return node.parent() ? PathOf(*node.parent()) + "/" + node.name() : node.name();
}

class ComponentCopy : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypesOnce(); }

    sf::TypeRegistry& registry = sf::TypeRegistry::Global();
    sf::Engine engine{[] {
        sf::EngineSettings settings;
        settings.headless = true;
        settings.deterministic = true;
        return settings;
    }()};
    sf::Resources& resources = sf::Resources::Of(engine);
    /// The kinds compared so far, bases included.
    std::set<std::string> compared;

    /// Clones the template (beside it, where neither runs) and compares the two trees.
    void CheckClone(const sf::Node* root, const std::string& label) {
        ASSERT_NE(root, nullptr) << label;
        const sf::Node* copy = engine.CloneInto(*root, *root->scene());
        ASSERT_NE(copy, nullptr) << label;
        Compare(*root, *copy, label);
        engine.Destroy(const_cast<sf::Node*>(copy));
    }

    void Compare(const sf::Node& source, const sf::Node& copy, const std::string& label) {
        const std::string where = label + " " + PathOf(source);
        ASSERT_EQ(source.components().size(), copy.components().size()) << where;
        for (size_t i = 0; i < source.components().size(); ++i) {
            sf::Component& a = *source.components()[i];
            sf::Component& b = *copy.components()[i];
            ASSERT_EQ(a.TypeName(), b.TypeName()) << where;
            const sf::TypeInfo* info = registry.Find(std::type_index(typeid(a)));
            if (!info)
                continue;  // made by code, not by content
            const void* objectA = info->componentObject(&a);
            const void* objectB = info->componentObject(&b);
            for (; info; info = info->hasBase() ? registry.Find(info->base) : nullptr) {
                compared.insert(info->name);
                for (const sf::FieldInfo& field : info->fields) {
                    if (field.text) {
                        EXPECT_EQ(field.text(objectA, registry), field.text(objectB, registry))
                            << where << ": " << info->name << "." << field.name;
                    }
                }
                if (info->hasBase()) {
                    objectA = info->toBase(const_cast<void*>(objectA));
                    objectB = info->toBase(const_cast<void*>(objectB));
                }
            }
        }
        ASSERT_EQ(source.children().size(), copy.children().size()) << where;
        for (size_t i = 0; i < source.children().size(); ++i)
            Compare(*source.children()[i], *copy.children()[i], label);
    }
};

TEST_F(ComponentCopy, EveryKindClonesEqualToItsSourceFieldByField) {
    const fs::path data = resources.dataFolder().root();
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string path = fs::relative(entry.path(), data).replace_extension().string();
        const nlohmann::json doc = ReadJson(entry.path());
        if (!doc.is_object())
            continue;
        if (doc.contains("nodes")) {
            // A scene: its nodes under one root, built as a template so that nothing runs.
            const nlohmann::json tree = {{"name", path}, {"children", doc["nodes"]}};
            CheckClone(resources.LoadTemplateFromString(tree.dump(), path), path);
        } else if (doc.contains("components") || doc.contains("children")) {
            CheckClone(resources.LoadTemplate(path), path);
        }
    }
    for (const KindFixture& fixture : kFixtures)
        CheckClone(resources.LoadTemplateFromString(fixture.json, fixture.kind), fixture.kind);
    EXPECT_TRUE(resources.errors().empty()) << resources.errors().front();

    // Every kind content can hold took part.
    for (const sf::TypeInfo* info : registry.Types()) {
        if (info->kind == sf::TypeKind::Component) {
            EXPECT_TRUE(compared.count(info->name)) << info->name << " was not compared";
        }
    }
}

// The comparison sees what a wrong copy gets wrong: a reference left pointing into the source,
// a value that did not come along, an event without its bound listener.
TEST_F(ComponentCopy, TheFieldTextTellsACopyFromItsSource) {
    const sf::Node* root = resources.LoadTemplateFromString(kFixtures[0].json, "fader");
    ASSERT_NE(root, nullptr);
    const sf::TypeInfo* info = registry.Find("ImageFader");
    ASSERT_NE(info, nullptr);
    const auto text = [&](const sf::Component& c, std::string_view name) {
        for (const sf::FieldInfo& field : info->fields)
            if (field.name == name)
                return field.text(info->componentObject(const_cast<sf::Component*>(&c)), registry);
        return std::string("(no field)");
    };
    sf::Node* copy = engine.CloneInto(*root, *root->scene());
    const sf::Component& a = *root->components()[0];
    sf::Component& b = *copy->components()[0];
    EXPECT_EQ(text(a, "fadeIn"), text(b, "fadeIn"));
    EXPECT_EQ(text(a, "onFadeInFinish"), "1 listeners");
    EXPECT_EQ(text(b, "onFadeInFinish"), "1 listeners");

    nlohmann::json other = nlohmann::json::parse(kFixtures[0].json);
    other["components"][0]["fadeIn"]["fadeTime"] = 0.8;
    other["components"][0].erase("onFadeInFinish");
    const sf::Node* changed = resources.LoadTemplateFromString(other.dump(), "changed");
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(text(a, "fadeIn"), text(*changed->components()[0], "fadeIn"));
    EXPECT_EQ(text(*changed->components()[0], "onFadeInFinish"), "0 listeners");

    // A reference reads as the place of its target in its own tree.
    const sf::Node* tab = resources.LoadTemplateFromString(kFixtures[4].json, "tab");
    ASSERT_NE(tab, nullptr);
    const sf::TypeInfo* tabInfo = registry.Find("UITabButton");
    for (const sf::FieldInfo& field : tabInfo->fields) {
        if (field.name == "textLabel") {
            EXPECT_EQ(field.text(tabInfo->componentObject(tab->components()[3].get()), registry),
                      "Tab/Label:Text");
        }
    }
}

}  // namespace
