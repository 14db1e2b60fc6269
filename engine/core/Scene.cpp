/*
 * Finds a root by name, then leaves the rest of the path to that root's own find.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace nh {

SceneObject* Scene::findRoot(const std::string& name) const {
    for (SceneObject* r : roots_)
        if (r->name() == name && !r->destroying()) return r;
    return nullptr;
}

SceneObject* Scene::find(const std::string& path) const {
    const auto slash = path.find('/');
    // "Hall/Door" looks up root "Hall"; without a slash the whole path is the name.
    SceneObject* root = findRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->find(std::string_view(path).substr(slash + 1));
}

}  // namespace nh
