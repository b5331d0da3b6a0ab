/*
 * Loads data assets and node templates by resource path for one engine and keeps the results, so a
 * later request can return the same object. A request looks in the cache, marks the path in
 * loading_ through a LoadingGuard, reads the file, builds the object and caches it only on
 * success. Assets and templates share loading_, so a cycle is refused whichever kinds it runs
 * through. Broken content goes to ReportError and yields null or a shorter list, so callers must
 * check what they get.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/ContentLimits.h"
#include "platform/resources/NodeFile.h"

namespace sf {
namespace {

// Gives a template root its default name: "Dragon/Fireball" yields "Fireball", and a path without
// a slash comes back whole. The result points into the argument's characters.
std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// Marks a path as being loaded for the lifetime of the guard.
class LoadingGuard {
public:
    // Guards nest as loads do, so the set's size before the insert is the current depth. tooDeep_
    // must stay declared before inserted_: members are initialised in declaration order, and
    // inserted_ reads it.
    LoadingGuard(std::unordered_set<std::string>& set, const std::string& path)
        : set_(set),
          path_(path),
          tooDeep_(set.size() >= ContentLimits::kMaxNestedLoads),
          inserted_(!tooDeep_ && set.insert(path).second) {}
    ~LoadingGuard() {
        // Only the guard that added the path removes it. A refused inner guard for the same path
        // must leave the mark of the outer load, which is still running.
        if (inserted_)
            set_.erase(path_);
    }
    /// The error that stops this load, or an empty string.
    std::string refusal(std::string_view what) const {
        if (tooDeep_)
            return "Resources: '" + path_ + "' is not loaded: files load one another more than " +
                   std::to_string(ContentLimits::kMaxNestedLoads) + " deep";
        if (!inserted_)
            return "Resources: '" + path_ + "' " + std::string(what);
        return {};
    }

private:
    std::unordered_set<std::string>& set_;
    std::string path_;
    bool tooDeep_;
    bool inserted_;
};

/// Errors kept for errors(); later ones are only counted.
constexpr size_t kKeptErrors = 200;

}  // namespace

Resources::Resources(Engine& engine, DataFolder folder, const TypeRegistry& registry)
    : engine_(engine), folder_(std::move(folder)), registry_(registry) {}

Resources::~Resources() = default;

Resources& Resources::Of(Engine& engine) {
    if (auto* r = engine.GetSystem<Resources>())
        return *r;
    return engine.AddSystem<Resources>(engine, DataFolder::Default(), TypeRegistry::Global());
}

Resources& Resources::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Resources: no engine on this thread");
        std::abort();
    }
    return Of(*engine);
}

// ---- Data assets ------------------------------------------------------------------------------

std::shared_ptr<const void> Resources::ReadAsset(const TypeInfo& info, const Json& doc,
                                                 const std::string& file) {
    // Standard exceptions end here as one reported error and a null result. The steps below rely
    // on Fail not returning: `*type` is read straight after the check for a missing key.
    try {
        ContentReader reader(registry_, this, file);
        if (!doc.is_object())
            reader.Fail("expected an object {\"type\": \"" + info.name + "\"}");
        auto type = doc.find("type");
        if (type == doc.end())
            reader.Fail("a data asset needs \"type\": \"" + info.name + "\"");
        {
            ContentReader::Scope scope(reader, "type");
            const std::string name = reader.ReadString(*type);
            if (name != info.name)
                reader.Fail("expected " + info.name + ", found " + name);
        }
        std::shared_ptr<void> asset = info.createObject();
        reader.ReadFields(doc, asset.get(), info, {"type"});
        reader.RunChecks();
        return asset;
    } catch (const ContentError& e) {
        ReportError(e.what());
    } catch (const std::exception& e) {
        ReportError(file + ": " + e.what());
    }
    return nullptr;
}

std::shared_ptr<const void> Resources::LoadAsset(std::type_index type, std::string_view path) {
    const TypeInfo* info = registry_.Find(type);
    if (!info || info->kind != TypeKind::Asset) {
        ReportError("Resources: '" + std::string(path) +
                    "' is loaded as a type not registered as a data asset");
        return nullptr;
    }
    std::string key(path);
    // A path is cached with the type it was first loaded as. Another type is refused, because Load
    // would otherwise cast the void pointer to the wrong T.
    if (auto it = assets_.find(key); it != assets_.end()) {
        if (it->second.type == type)
            return it->second.asset;
        const TypeInfo* cached = registry_.Find(it->second.type);
        ReportError("Resources: '" + key + "' is a " + (cached ? cached->name : "?") + ", not a " +
                    info->name);
        return nullptr;
    }
    // The cache is filled only after a file is read, so when A refers to B and B back to A, the
    // second request for A misses the cache and is stopped here instead of recursing without end.
    LoadingGuard guard(loading_, key);
    if (std::string refusal = guard.refusal("refers back to itself"); !refusal.empty()) {
        ReportError(std::move(refusal));
        return nullptr;
    }
    ContentFile file = ReadContentFile(folder_, key);
    if (!file.ok()) {
        ReportError(file.error);
        return nullptr;
    }
    auto asset = ReadAsset(*info, *file.document, file.label);
    if (asset)
        assets_.insert_or_assign(key, CachedAsset{type, asset});
    return asset;
}

std::vector<std::string> Resources::ResourcePathsIn(std::string_view folder) {
    std::vector<std::string> paths;
    const auto dir = folder_.FolderOf(folder);
    if (!dir) {
        ReportError("Resources: refused resource folder '" + std::string(folder) +
                    "': it must be a relative path inside the data folder");
        return paths;
    }
    std::error_code ec;
    // A missing folder only warns: it is not counted in errorCount(), unlike a folder path that
    // FolderOf refuses.
    if (!std::filesystem::is_directory(*dir, ec)) {
        Log::Warning("Resources: no folder " + dir->string());
        return paths;
    }
    // Every content file of the folder is named when it cannot be read, sorted like the rest.
    std::vector<std::string> names;
    std::vector<std::string> unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        if (entry.path().extension() != ".json")
            continue;
        // Links are followed, so a link to a regular file counts as one. The resource name drops
        // only the last extension: "Stage1.json" becomes "Stage1".
        if (entry.is_regular_file(ec)) {
            names.push_back(entry.path().stem().string());
            continue;
        }
        // Nothing is opened: a FIFO would block, a device never end.
        const std::filesystem::file_type kind = entry.status(ec).type();
        const char* what = kind == std::filesystem::file_type::directory ? "a folder"
                           : kind == std::filesystem::file_type::fifo    ? "a FIFO"
                           : kind == std::filesystem::file_type::not_found
                               ? "a link to nothing"
                               : "a device or a socket";
        unreadable.push_back(entry.path().string() + ": not a regular file (" + what + ")");
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The order is by
    // character, not by number: "Stage10" comes before "Stage2".
    std::sort(names.begin(), names.end());
    std::sort(unreadable.begin(), unreadable.end());
    for (std::string& error : unreadable)
        ReportError(std::move(error));

    std::string prefix(folder);
    // Trailing slashes are reduced to one, so "Stages" and "Stages//" both build the path
    // "Stages/Stage1" and meet the same cache entry. An empty folder gives the bare name.
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty())
        prefix += '/';
    for (const std::string& name : names)
        if (std::string path = prefix + name; DataFolder::IsSafeResourcePath(path))
            paths.push_back(std::move(path));
    return paths;
}

std::vector<std::shared_ptr<const void>> Resources::LoadAllAssets(std::type_index type,
                                                                  std::string_view folder) {
    std::vector<std::shared_ptr<const void>> out;
    const TypeInfo* info = registry_.Find(type);
    if (!info || info->kind != TypeKind::Asset) {
        ReportError("Resources: '" + std::string(folder) +
                    "' is loaded as a type not registered as a data asset");
        return out;
    }
    for (const std::string& path : ResourcePathsIn(folder)) {
        // A cached path of another type is passed over silently, because a sweep of a shared
        // folder expects other kinds; LoadAsset reports the same mismatch.
        if (auto it = assets_.find(path); it != assets_.end()) {
            if (it->second.type == type)
                out.push_back(it->second.asset);
            continue;
        }
        ContentFile file = ReadContentFile(folder_, path);
        if (!file.ok()) {
            ReportError(file.error);
            continue;
        }
        // Other kinds of files may share the folder (templates, other records); only this
        // type's are taken. A type name nobody registered is a mistake, not another kind, and
        // so is a file that is neither a record nor a template.
        const Json& doc = *file.document;
        if (!doc.is_object()) {
            ReportError(file.label + ": expected an object: a data asset with its \"type\", or "
                                     "a template");
            continue;
        }
        auto t = doc.find("type");
        if (t == doc.end()) {
            // One of these keys is enough to take the file for a template: {"children": []} is
            // skipped quietly, {"time": 5} is reported.
            const bool node = doc.contains("name") || doc.contains("components") ||
                              doc.contains("children") || doc.contains("template");
            if (!node)
                ReportError(file.label + ": type: missing; a data asset names its type");
            continue;
        }
        // The string test must come first, since get<std::string>() throws on another JSON type
        // and nothing here catches it.
        if (!t->is_string() || !registry_.Find(t->get<std::string>())) {
            ReportError(file.label + ": type: not a registered type");
            continue;
        }
        if (*t != info->name)
            continue;
        LoadingGuard guard(loading_, path);
        if (std::string refusal = guard.refusal("refers back to itself"); !refusal.empty()) {
            ReportError(std::move(refusal));
            continue;
        }
        if (auto asset = ReadAsset(*info, doc, file.label)) {
            assets_.insert_or_assign(path, CachedAsset{type, asset});
            out.push_back(std::move(asset));
        }
    }
    return out;
}

std::shared_ptr<const void> Resources::LoadAssetFromString(std::type_index type,
                                                           std::string_view json,
                                                           std::string_view label) {
    const TypeInfo* info = registry_.Find(type);
    if (!info || info->kind != TypeKind::Asset) {
        ReportError(std::string(label) + ": the type is not registered as a data asset");
        return nullptr;
    }
    ContentFile file = ParseContent(json, std::string(label));
    if (!file.ok()) {
        ReportError(file.error);
        return nullptr;
    }
    return ReadAsset(*info, *file.document, file.label);
}

size_t Resources::UnloadUnusedAssets() {
    // A use count of 1 means the map holds the last pointer. An asset kept alive only by another
    // cached asset may take a further call, as the single pass may reach it before its holder is
    // dropped.
    return std::erase_if(assets_,
                         [](const auto& entry) { return entry.second.asset.use_count() == 1; });
}

void Resources::ReportError(std::string message) {
    Log::Error(message);
    // Logged first, because the text is moved from below. After 250 errors, errors() holds the
    // first 200 while errorCount() says 250, so the count, not the list's size, tells how many
    // there were.
    if (errors_.size() < kKeptErrors)
        errors_.push_back(std::move(message));
    ++errorCount_;
}

std::string Resources::FileOf(const void* asset) const {
    for (const auto& [path, cached] : assets_)
        if (cached.asset.get() == asset)
            if (auto file = folder_.FileOf(path))
                return file->string();
    return {};
}

// ---- Templates --------------------------------------------------------------------------------

Node* Resources::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = templates_.find(key); it != templates_.end()) {
        if (Node* n = it->second.get())
            return n;
        templates_.erase(it);  // destroyed by someone: read it again
    }
    LoadingGuard guard(loading_, key);
    if (std::string refusal = guard.refusal("is a template that contains itself");
        !refusal.empty()) {
        ReportError(std::move(refusal));
        return nullptr;
    }
    std::shared_ptr<const Json> doc;
    std::string label;
    // A prefetched document serves one load: it is removed here, and a template destroyed later is
    // read from its file unless handed over again.
    if (auto it = prefetched_.find(key); it != prefetched_.end()) {
        doc = it->second;
        // FileOf is dereferenced without a test, which rests on AddPrefetched letting in only
        // paths that IsSafeResourcePath accepts.
        label = folder_.FileOf(key)->string();
        prefetched_.erase(it);
    } else {
        ContentFile file = ReadContentFile(folder_, key);
        if (!file.ok()) {
            ReportError(file.error);
            return nullptr;
        }
        doc = std::move(file.document);
        label = std::move(file.label);
    }
    Node* root = BuildTemplateNodes(*this, *doc, label, LastSegment(key));
    if (root)
        templates_.insert_or_assign(key, Ref<Node>(root));
    return root;
}

std::vector<Node*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<Node*> roots;
    for (const std::string& path : ResourcePathsIn(folder))
        if (Node* root = LoadTemplate(path))
            roots.push_back(root);
    return roots;
}

Node* Resources::LoadTemplateFromString(std::string_view json, std::string_view label) {
    ContentFile file = ParseContent(json, std::string(label));
    if (!file.ok()) {
        ReportError(file.error);
        return nullptr;
    }
    return BuildTemplateNodes(*this, *file.document, file.label, "Template");
}

Node* Resources::Instantiate(std::string_view path, Node* parent) {
    Node* original = LoadTemplate(path);
    return original ? engine_.Clone(*original, parent) : nullptr;
}

void Resources::AddPrefetched(std::string path, std::shared_ptr<const Json> document) {
    if (!document || !DataFolder::IsSafeResourcePath(path))
        return;
    // While the template is alive, LoadTemplate would not look at the document, so it is not kept.
    // An entry whose node was destroyed does not count.
    if (auto it = templates_.find(path); it != templates_.end() && it->second)
        return;
    prefetched_.insert_or_assign(std::move(path), std::move(document));
}

void Resources::ClearPrefetched() {
    // A document left behind would be used in place of the file by the next load of its template,
    // even if the file had changed since.
    prefetched_.clear();
}

std::vector<std::string> Resources::CachedTemplatePaths() const {
    std::vector<std::string> out;
    out.reserve(templates_.size());
    // Entries whose root was destroyed are left out, so this list can be shorter than
    // cachedTemplateCount(). The order is that of the hash map.
    for (const auto& [path, root] : templates_)
        if (root)
            out.push_back(path);
    return out;
}

}  // namespace sf
