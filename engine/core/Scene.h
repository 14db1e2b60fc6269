#pragma once
// A loaded scene: a name and its root objects in order. Objects of a scene that
// is still loading are not live: they get no lifecycle calls until the scene is
// activated.
#include <string>
#include <vector>

namespace nh {

class SceneObject;

class Scene {
public:
    Scene(int handle, std::string name, std::string path) : handle_(handle), name_(std::move(name)), path_(std::move(path)) {}

    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isLive() const { return live_; }
    bool isUnloading() const { return unloading_; }
    bool isPersistent() const { return persistent_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* findRoot(const std::string& name) const;
    SceneObject* find(const std::string& path) const;  // "Root/Child/Grandchild"

private:
    friend class World;
    friend class SceneObject;

    int handle_;
    std::string name_;
    std::string path_;
    bool live_ = false;
    bool unloading_ = false;
    bool persistent_ = false;
    std::vector<SceneObject*> roots_;
};

}  // namespace nh
