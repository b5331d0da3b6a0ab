#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sf {

class Node;
class Engine;

/// A set of root nodes loaded together. Nodes of a loaded scene can be active; the engine also
/// keeps a persistent scene (objects kept across scene loads) and a holding scene for templates,
/// which is never loaded, so its nodes never run.
class Scene {
public:
    Scene(Engine& engine, std::string name, int handle, bool loaded);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    /// A file path or resource path the scene came from (empty for scenes made in code).
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    /// Makes room among the roots for every node of the scene now: any of them may be made a
    /// root in play (an effect left behind where it burst) without the list growing then.
    void KeepRoomForRoots();

    size_t rootCount() const { return roots_.size(); }
    Node* root(size_t i) const { return roots_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Node;

    Engine* engine_;
    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace sf
