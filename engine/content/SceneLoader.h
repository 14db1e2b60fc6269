#pragma once
// Loads and unloads scenes by the names of the build's scene list.
//
// - Single mode replaces every loaded scene (objects kept across loads stay);
//   additive mode adds the scene to those loaded.
// - loadScene reads and builds the scene at once; inside a frame it goes live in
//   the next frame's scene-activation phase, outside a frame at once.
// - loadSceneAsync reads the file in the next scene-activation phase (progress
//   0.45), builds it in the one after (0.9) and makes it live in the one after
//   that (done, 1).
// - A scene with errors is not loaded: every error is logged with its place, the
//   loaded scenes stay as they were, and lastErrors() / the operation tell why.
// - Names not in the list are refused with a warning.
#include "engine/content/SceneList.h"
#include "engine/content/SceneOperation.h"
#include "engine/core/EngineSystem.h"
#include "engine/reflect/ContentError.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nh {
class World;
class Scene;
class SceneObject;
}  // namespace nh

namespace nh::content {

class Registry;
struct SceneDocument;

enum class LoadMode { Single, Additive };

class SceneLoader : public EngineSystem {
public:
    explicit SceneLoader(World& world);
    SystemOrder order() const override { return SystemOrder::SceneLoader; }
    ~SceneLoader() override;

    static SceneLoader& of(World& world);

    void setRegistry(const Registry& registry) { registry_ = &registry; }
    const Registry& registry() const { return *registry_; }

    // The build's list; read from <content root>/scenes.yaml on first use unless set.
    void setSceneList(SceneList list) { list_ = std::move(list); }
    const SceneList& sceneList();

    bool loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> loadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> unloadSceneAsync(const std::string& name);
    // A scene file by path, outside the list (tests and scenarios); `name` defaults to the file's own.
    bool loadSceneFile(const std::filesystem::path& file, LoadMode mode = LoadMode::Single, std::string name = {});
    // Makes the loaded scene of that name the active one.
    bool setActiveScene(const std::string& name);

    // Reads and builds a scene of the list (or a file) without loading it, then
    // discards it: every error of the scene and of the assets it names.
    ContentErrors check(const std::string& name);
    ContentErrors checkFile(const std::filesystem::path& file, const std::string& source);

    // Errors of the most recent load that failed (empty after a success).
    const ContentErrors& lastErrors() const { return lastErrors_; }
    bool busy() const { return !pending_.empty(); }

    void onSceneActivation(World& world) override;

private:
    struct Pending {
        std::shared_ptr<SceneOperation> op;
        LoadMode mode = LoadMode::Single;
        bool unload = false;
        int stage = 0;
        std::filesystem::path file;
        std::string source;
        std::shared_ptr<const SceneDocument> doc;
        Scene* scene = nullptr;
        std::vector<SceneObject*> kept;
    };

    std::optional<std::pair<std::filesystem::path, std::string>> fileOf(const std::string& name, ContentErrors& errors);
    // Builds a document into a new scene that is not live; nullptr after errors.
    Scene* build(const std::shared_ptr<const SceneDocument>& doc, const std::string& name, const std::string& path,
                 ContentErrors& errors, std::vector<SceneObject*>& kept);
    void discard(Scene& scene);
    void activate(Scene& scene, LoadMode mode, const std::vector<SceneObject*>& kept);
    void fail(const std::string& name, const ContentErrors& errors);

    World& world_;
    const Registry* registry_;
    std::optional<SceneList> list_;
    std::vector<Pending> pending_;
    ContentErrors lastErrors_;
};

}  // namespace nh::content
