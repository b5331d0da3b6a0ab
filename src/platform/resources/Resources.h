#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Node.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

class Engine;
class Node;

/// The content cache of one engine: data assets (parsed once, shared read-only) and templates
/// (node trees kept in the engine's holding scene, where they never run). Everything is loaded
/// by resource path; a failure is logged with the file and field, recorded (see errors()) and
/// returns none.
///
///     auto stage = Resources::Of(engine).Load<StageData>("GameDifficultyDatas/Stage1");
///     Node* copy = engine.Clone(*Resources::Of(engine).LoadTemplate("Dragon/Fireball"));
///
/// Use it on the engine's thread only.
class Resources final : public EngineSystem {
public:
    Resources(Engine& engine, DataFolder folder, const TypeRegistry& registry);
    ~Resources() override;

    /// The engine's cache; adds one (default data folder, global registry) on first use. Add it
    /// at start-up rather than from inside another system's hook.
    static Resources& Of(Engine& engine);
    /// Of() for the calling thread's current engine.
    static Resources& Current();

    Engine& engine() const { return engine_; }
    const DataFolder& dataFolder() const { return folder_; }
    const TypeRegistry& registry() const { return registry_; }

    // Data assets ({"type": "<registered name>", ...fields}).
    template <class T>
    AssetRef<T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadAsset(std::type_index(typeid(T)), path));
    }
    /// Every asset of type T directly under the folder, in file name order. Files of other
    /// types are skipped; broken files are logged and skipped.
    template <class T>
    std::vector<AssetRef<T>> LoadAll(std::string_view folder) {
        std::vector<AssetRef<T>> out;
        for (auto& a : LoadAllAssets(std::type_index(typeid(T)), folder))
            out.push_back(std::static_pointer_cast<const T>(std::move(a)));
        return out;
    }
    /// An asset from JSON text (not cached); `label` stands for the file name in errors.
    template <class T>
    AssetRef<T> LoadFromString(std::string_view json, std::string_view label = "<string>") {
        return std::static_pointer_cast<const T>(
            LoadAssetFromString(std::type_index(typeid(T)), json, label));
    }
    std::shared_ptr<const void> LoadAsset(std::type_index type, std::string_view path);
    std::vector<std::shared_ptr<const void>> LoadAllAssets(std::type_index type,
                                                           std::string_view folder);
    std::shared_ptr<const void> LoadAssetFromString(std::type_index type, std::string_view json,
                                                    std::string_view label);

    // Templates (a node tree file: {"name": ..., "components": [...], "children": [...]}).
    /// The template's root in the holding scene, loaded once; null on failure.
    Node* LoadTemplate(std::string_view path);
    /// Every template directly under the folder, in file name order; broken files are logged
    /// and skipped.
    std::vector<Node*> LoadAllTemplates(std::string_view folder);
    /// The roots of LoadAllTemplates that carry a component of type T; the others are skipped.
    template <class T>
    std::vector<T*> LoadAllTemplates(std::string_view folder) {
        std::vector<T*> out;
        for (Node* root : LoadAllTemplates(folder))
            if (T* t = root->GetComponent<T>())
                out.push_back(t);
        return out;
    }
    /// A template from JSON text, not cached; it stays in the holding scene until destroyed.
    Node* LoadTemplateFromString(std::string_view json, std::string_view label = "<string>");
    /// A copy of the template under `parent` (null: the active scene), or null.
    Node* Instantiate(std::string_view path, Node* parent = nullptr);

    /// Drops cached data assets nobody else holds; returns how many went. Templates stay.
    size_t UnloadUnusedAssets();
    size_t cachedAssetCount() const { return assets_.size(); }
    size_t cachedTemplateCount() const { return templates_.size(); }

    /// Parsed template files handed over by a loader that read them off the main thread;
    /// LoadTemplate uses one instead of reading the file again. Unused ones are dropped by
    /// ClearPrefetched.
    void AddPrefetched(std::string path, std::shared_ptr<const Json> document);
    void ClearPrefetched();
    /// Paths of the templates loaded so far (a loader need not read those again).
    std::vector<std::string> CachedTemplatePaths() const;

    // Broken content. Loads fail one by one and the game goes on; whoever starts a match asks
    // here whether anything it rests on was broken, and refuses to play if so.
    /// Logs a content error (one line naming the file and the field) and records it. The
    /// databases and the match report what they find wrong in the loaded content here too.
    void ReportError(std::string message);
    /// The errors reported so far, oldest first (the first few hundred).
    const std::vector<std::string>& errors() const { return errors_; }
    size_t errorCount() const { return errorCount_; }
    /// The file a cached data asset was loaded from ("<data>/GameDifficultyDatas/Stage1.json"),
    /// or an empty string for an asset this cache did not load.
    std::string FileOf(const void* asset) const;

private:
    struct CachedAsset {
        std::type_index type;
        std::shared_ptr<const void> asset;
    };
    std::shared_ptr<const void> ReadAsset(const TypeInfo& info, const Json& doc,
                                          const std::string& file);
    /// The resource paths of the JSON files directly under the folder, in file name order.
    std::vector<std::string> ResourcePathsIn(std::string_view folder);

    Engine& engine_;
    DataFolder folder_;
    const TypeRegistry& registry_;
    std::unordered_map<std::string, CachedAsset> assets_;
    std::unordered_map<std::string, Ref<Node>> templates_;
    std::unordered_map<std::string, std::shared_ptr<const Json>> prefetched_;
    std::unordered_set<std::string> loading_;  // paths being loaded, to refuse cycles
    std::vector<std::string> errors_;
    size_t errorCount_ = 0;
};

}  // namespace sf
