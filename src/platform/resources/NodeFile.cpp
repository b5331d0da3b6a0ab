/*
 * Turns parsed template and scene documents into node trees, in two phases. NodeFileReader first
 * walks the JSON depth first, making nodes and components and noting which object each id belongs
 * to, while references to ids wait in the reader's pending list. Resolve then settles that list,
 * since an id may stand later in the file than its use. Guarded runs both phases for the two build
 * functions and destroys every root made so far if either one throws. CollectTemplatePaths stands
 * apart: it only scans the JSON and builds nothing.
 */
#include "platform/resources/NodeFile.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentLimits.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

/// Reads one node file. Every node and component it makes is owned by one of `roots`.
class NodeFileReader {
public:
    // One reader serves one file: ids, pending references and roots all belong to this build and
    // are not shared with a template loaded along the way.
    NodeFileReader(Resources& resources, const std::string& file)
        : resources_(resources),
          engine_(resources.engine()),
          reader_(resources.registry(), &resources, file) {
        // Lets fields name objects by id; such references are queued in pending() and stay unset
        // until Resolve.
        reader_.SetReferencesAllowed(true);
    }

    ContentReader& reader() { return reader_; }
    std::vector<Node*>& roots() { return roots_; }

    /// `depth` is the node's depth in the tree being built: 1 for a root.
    Node* BuildNode(const Json& j, Node* parent, std::string_view defaultName, int depth) {
        // Checked before anything is created, so a wrong value in a "children" array adds no node
        // of its own.
        if (!j.is_object())
            reader_.Fail("expected a node object");
        Node* node = nullptr;
        // Remembered for the "overrides" key below, which only makes sense on a node that was
        // copied.
        const bool copied = j.contains("template");
        if (auto t = j.find("template"); t != j.end()) {
            ContentReader::Scope scope(reader_, "template");
            const TemplateRef original = reader_.ReadTemplate(*t);
            if (!original)
                reader_.Fail("expected a template path");
            // The copy's root takes the place of this node, so it is counted once: at depth 3, a
            // template of height 2 reaches level 3 - 1 + 2 = 4. The check comes before the clone,
            // so a tree that is too deep is never copied.
            if (depth - 1 + TreeHeight(*original.get()) > ContentLimits::kMaxNodeDepth)
                FailTooDeep();
            // defaultName is not used for a copy; only a "name" key in this file renames it here.
            node = parent ? engine_.Clone(*original.get(), parent)
                          : engine_.CloneInto(*original.get(), engine_.holdingScene());
        } else {
            if (depth > ContentLimits::kMaxNodeDepth)
                FailTooDeep();
            std::string name(defaultName);
            node = parent ? engine_.CreateNode(name, parent)
                          : engine_.CreateNodeIn(engine_.holdingScene(), name);
        }
        // Recorded before any key is read, so that DestroyAll reaches this root even if its first
        // key fails. Children are not listed, because they go with their root.
        if (!parent)
            roots_.push_back(node);
        // Keys come in name order; the id goes first so that a clash is reported where the
        // second use stands.
        if (auto id = j.find("id"); id != j.end()) {
            ContentReader::Scope scope(reader_, "id");
            AddId(reader_.ReadString(*id), node);
        }

        // The JSON object is a sorted map, so the order in the file does not matter: "children"
        // and "components" are handled before "overrides", and an override therefore meets the
        // node with its added children in place.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            ContentReader::Scope scope(reader_, key);
            // Both were handled above, but they must be accepted here or they would end up as
            // unknown keys.
            if (key == "template" || key == "id") {
                continue;
            } else if (key == "name") {
                node->SetName(reader_.ReadString(v));
            } else if (key == "tag") {
                node->SetTag(reader_.ReadString(v));
            } else if (key == "layer") {
                node->SetLayer(ReadLayer(v));
            } else if (key == "active") {
                node->SetActive(reader_.ReadBool(v));
            } else if (key == "position") {
                // Left uninitialised because ReadValue fills it before it is used; bad input
                // leaves by exception.
                glm::vec3 p;
                ReadValue(p, v, reader_);
                node->SetLocalPosition(p);
            } else if (key == "rotation") {
                node->SetLocalRotation(reader_.ReadRotation(v));
            } else if (key == "scale") {
                glm::vec3 s;
                ReadValue(s, v, reader_);
                node->SetLocalScale(s);
            } else if (key == "components") {
                const size_t n = reader_.ArraySize(v);
                for (size_t i = 0; i < n; ++i) {
                    ContentReader::Scope item(reader_, i);
                    BuildComponent(v[i], *node);
                }
            } else if (key == "children") {
                const size_t n = reader_.ArraySize(v);
                for (size_t i = 0; i < n; ++i) {
                    ContentReader::Scope item(reader_, i);
                    // The child attaches itself to `node`, so the result is not needed. A child
                    // made from scratch without a "name" is called "Node".
                    BuildNode(v[i], node, "Node", depth + 1);
                }
            } else if (key == "overrides") {
                if (!copied)
                    reader_.Fail("only a copy of a template has overrides");
                const size_t n = reader_.ArraySize(v);
                for (size_t i = 0; i < n; ++i) {
                    ContentReader::Scope item(reader_, i);
                    OverrideComponent(v[i], *node);
                }
            } else {
                // A misspelt key fails the whole file instead of being ignored.
                reader_.Fail("unknown node key");
            }
        }
        return node;
    }

    /// Points every reference at the object with its id, or at the node a path below it
    /// names ("lobby/Play": inside a copy of a template too).
    void Resolve() {
        // Runs after the whole tree is built, when every id of the file is in ids_. The first
        // reference that cannot be settled ends the build.
        for (ContentReader::Pending& p : reader_.pending()) {
            Object* target = Find(p.id);
            if (!target)
                Throw(p.fieldPath, "no node or component has the id '" + p.id + "'");
            // assign returns a text when it does not accept the target, for instance "'x' "
            // followed by the reason, and an empty string when the field was set.
            std::string error = p.assign(target);
            if (!error.empty())
                Throw(p.fieldPath, "'" + p.id + "' " + error);
        }
        // Checks run last because they may look at references, which are unset until the loop
        // above is done.
        reader_.pending().clear();
        reader_.RunChecks();
    }

    // Tries the whole text as an id first, then splits at the first slash: "lobby/Play" looks up
    // the id "lobby" and searches below it for "Play", and "a/b/c" searches below "a" for "b/c".
    // Ids inside a copied template are unknown here, so a path is the way to reach its nodes.
    // Returns null when nothing matches.
    Object* Find(const std::string& reference) const {
        if (auto it = ids_.find(reference); it != ids_.end())
            return it->second;
        const size_t slash = reference.find('/');
        // With no slash there is no path to follow, and "lobby/" names nothing below the node.
        if (slash == std::string::npos || slash + 1 == reference.size())
            return nullptr;
        auto it = ids_.find(reference.substr(0, slash));
        if (it == ids_.end())
            return nullptr;
        // The id may belong to a node or a component; for a component the path starts at the node
        // that holds it.
        const Node* node = dynamic_cast<Node*>(it->second);
        if (const auto* component = dynamic_cast<Component*>(it->second))
            node = component->node();
        return node ? node->Find(std::string_view(reference).substr(slash + 1)) : nullptr;
    }

    // Destroys the roots newest first, taking their children and components with them. The
    // pointers in ids_ dangle afterwards, so nothing may be looked up once this has run.
    void DestroyAll() {
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
            engine_.DestroyImmediate(*it);
        roots_.clear();
    }

private:
    /// Levels of the tree under and including `node` (bounded: built trees obey the limit).
    static int TreeHeight(const Node& node) {
        // A leaf has height 1; a node with one child that is a leaf has height 2.
        int below = 0;
        for (const auto& child : node.children())
            below = std::max(below, TreeHeight(*child));
        return below + 1;
    }

    [[noreturn]] void FailTooDeep() const {
        reader_.Fail("nodes are nested deeper than " +
                     std::to_string(ContentLimits::kMaxNodeDepth) +
                     " levels (copied templates included)");
    }

    /// The registered component type a component or override object names in "type".
    const TypeInfo& ReadComponentType(const Json& j, std::string_view what) {
        // `what` carries its article ("a component", "an override") so that it fits both messages.
        if (!j.is_object())
            reader_.Fail("expected " + std::string(what) + " object");
        auto t = j.find("type");
        if (t == j.end())
            reader_.Fail(std::string(what) + " needs a \"type\"");
        ContentReader::Scope scope(reader_, "type");
        const std::string type = reader_.ReadString(*t);
        const TypeInfo* info = resources_.registry().Find(type);
        // A name registered for another kind, such as a data asset, is refused as well, since only
        // component types can be created on a node.
        if (!info || info->kind != TypeKind::Component)
            reader_.Fail("unknown component type '" + type + "'");
        return *info;
    }

    void BuildComponent(const Json& j, Node& node) {
        const TypeInfo* info = &ReadComponentType(j, "a component");
        // Attached before its fields are read, so a failure further on destroys it together with
        // its root.
        Component* c = node.AddComponent(info->createComponent());
        if (auto id = j.find("id"); id != j.end()) {
            ContentReader::Scope scope(reader_, "id");
            AddId(reader_.ReadString(*id), c);
        }
        if (auto e = j.find("enabled"); e != j.end()) {
            ContentReader::Scope scope(reader_, "enabled");
            c->SetEnabled(reader_.ReadBool(*e));
        }
        // The listed keys were handled above; they are named here so that they are not taken for
        // fields of the component.
        reader_.ReadFields(j, info->componentObject(c), *info, {"type", "id", "enabled"});
    }

    /// Sets fields of a component the template brought: the first of that type on the copy's
    /// root, or on the node at "node" (a path below the root). References name ids of this
    /// file, so a copy can be wired to what stands beside it.
    void OverrideComponent(const Json& j, Node& root) {
        // Unlike BuildComponent this creates nothing: the component must already exist on the
        // target, and only the fields given are set. "id" and "enabled" have no special meaning
        // here.
        const TypeInfo& info = ReadComponentType(j, "an override");
        Node* target = &root;
        std::string where = "the template's root";
        if (auto path = j.find("node"); path != j.end()) {
            ContentReader::Scope scope(reader_, "node");
            const std::string name = reader_.ReadString(*path);
            // The search starts at the copy, not at the original template, so the original stays
            // unchanged.
            target = root.Find(name);
            if (!target)
                reader_.Fail("the template has no node '" + name + "'");
            where = "node '" + name + "'";
        }
        Component* component = nullptr;
        for (const auto& c : target->components())
            if (const Component& each = *c; std::type_index(typeid(each)) == info.type) {
                component = c.get();
                break;
            }
        if (!component)
            reader_.Fail(where + " has no " + info.name);
        reader_.ReadFields(j, info.componentObject(component), info, {"type", "node"});
    }

    // Accepts a registered layer name or a number from 0 to 31.
    int ReadLayer(const Json& v) {
        if (v.is_string()) {
            const std::string name = v.get<std::string>();
            const int index = resources_.registry().LayerIndex(name);
            if (index < 0)
                reader_.Fail("unknown layer '" + name + "'");
            return index;
        }
        return static_cast<int>(reader_.ReadInteger(v, 0, 31));
    }

    // Nodes and components share one set of ids, so a node and a component in the same file cannot
    // have the same one. Refusing the empty id also means that a reference such as "/Play" finds
    // nothing.
    void AddId(const std::string& id, Object* object) {
        if (id.empty())
            reader_.Fail("an id cannot be empty");
        // emplace leaves an existing entry alone and reports false, which is how the second use is
        // noticed.
        if (!ids_.emplace(id, object).second)
            reader_.Fail("the id '" + id + "' is used twice");
    }

    // For errors found after the walk: the scopes that gave Fail its position are closed by then,
    // so the field path saved with the reference is put in by hand.
    [[noreturn]] void Throw(const std::string& fieldPath, const std::string& message) {
        throw ContentError(reader_.file() + ": " + fieldPath + ": " + message);
    }

    Resources& resources_;
    Engine& engine_;
    ContentReader reader_;
    std::vector<Node*> roots_;
    // Plain pointers that own nothing; valid as long as the roots are.
    std::unordered_map<std::string, Object*> ids_;
};

// Runs `build`, then Resolve, and returns true only if both finish. Any standard exception is
// reported once and everything under the reader's roots is destroyed, so callers see a complete
// tree or none.
template <class F>
bool Guarded(Resources& resources, NodeFileReader& r, const std::string& file, F&& build) {
    try {
        build();
        r.Resolve();
        return true;
    } catch (const ContentError& e) {
        resources.ReportError(e.what());
    } catch (const std::exception& e) {
        // Other exceptions do not name the file, so it is put in front; a ContentError goes out as
        // it is.
        resources.ReportError(file + ": " + e.what());
    }
    r.DestroyAll();
    return false;
}

// Adds the node's own template and those of its "children", parents first. Values of the wrong
// kind are passed over silently, as the build reports them. Repeated paths stay repeated, and
// templates named in component fields are not collected.
void CollectFromNode(const Json& node, std::vector<std::string>& out, int depth) {
    // Deeper nodes are refused when the file is built; nothing to collect there.
    if (!node.is_object() || depth > ContentLimits::kMaxNodeDepth)
        return;
    if (auto t = node.find("template"); t != node.end() && t->is_string())
        out.push_back(t->get<std::string>());
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const Json& child : *c)
            CollectFromNode(child, out, depth + 1);
}

}  // namespace

Node* BuildTemplateNodes(Resources& resources, const Json& document, const std::string& file,
                         std::string_view defaultName) {
    NodeFileReader r(resources, file);
    Node* root = nullptr;
    // On success the reader goes out of scope without destroying anything, and the root lives on
    // in the holding scene.
    if (!Guarded(resources, r, file,
                 [&] { root = r.BuildNode(document, nullptr, defaultName, 1); }))
        return nullptr;
    return root;
}

bool BuildSceneNodes(Resources& resources, const Json& document, const std::string& file,
                     std::vector<Node*>& roots) {
    NodeFileReader r(resources, file);
    const bool ok = Guarded(resources, r, file, [&] {
        ContentReader& reader = r.reader();
        if (!document.is_object())
            reader.Fail("expected a scene object {\"nodes\": [...]}");
        for (auto it = document.begin(); it != document.end(); ++it) {
            ContentReader::Scope scope(reader, it.key());
            // "nodes" is the only key a scene may have; an empty object is a valid scene without
            // roots.
            if (it.key() != "nodes")
                reader.Fail("unknown scene key");
            const size_t n = reader.ArraySize(it.value());
            for (size_t i = 0; i < n; ++i) {
                ContentReader::Scope item(reader, i);
                r.BuildNode(it.value()[i], nullptr, "Node", 1);
            }
        }
    });
    // On failure the caller's vector is left untouched, because the reader's roots have been
    // destroyed.
    if (ok)
        roots = r.roots();
    return ok;
}

void CollectTemplatePaths(const Json& document, std::vector<std::string>& out) {
    // An object with a "nodes" array is read as a scene; anything else is taken as a single
    // template node, and a document that is not an object yields nothing.
    if (auto nodes = document.is_object() ? document.find("nodes") : document.end();
        document.is_object() && nodes != document.end() && nodes->is_array()) {
        for (const Json& n : *nodes)
            CollectFromNode(n, out, 1);
        return;
    }
    CollectFromNode(document, out, 1);
}

}  // namespace sf
