/*
 * Loads, unloads and checks scenes by listed name or by file. A load reads the document, builds a
 * scene that is not live, then activates it, so a failure in the first two steps leaves the
 * running scenes as they were. Direct loads do this in one call, except that a load by name made
 * during a frame queues its activation. Asynchronous requests wait in a pending queue that the
 * activation hook moves on by one stage per call.
 */
#include "engine/content/SceneLoader.h"

#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace nh::content {

namespace {
// The stages of a load, in order. Unload requests share the same stage field but count 0 and 1
// with their own meaning.
constexpr int kStageRead = 0, kStageBuild = 1, kStageActivate = 2;
}

SceneLoader::SceneLoader(World& world) : world_(world), registry_(&Registry::global()) {}
SceneLoader::~SceneLoader() = default;

SceneLoader& SceneLoader::of(World& world) { return world.system<SceneLoader>(); }

const SceneList& SceneLoader::sceneList() {
    // The file is read on first use. If it has faults, an empty list is stored in its place, so
    // later calls do not read it or log its errors again, and lookups by name find nothing.
    if (!list_) {
        ContentErrors errors;
        const auto file = registry_->contentRoot() / "scenes.yaml";
        auto list = SceneList::load(file, "scenes.yaml", *registry_, errors);
        for (auto& e : errors) log::error("Scene list: {}", e.toString());
        list_ = list ? std::move(*list) : SceneList{};
    }
    return *list_;
}

// Gives the path to open together with the content path from the list; the second serves as the
// source name in errors and as the path of the created scene.
std::optional<std::pair<std::filesystem::path, std::string>> SceneLoader::fileOf(const std::string& name,
                                                                                 ContentErrors& errors) {
    const SceneList::Entry* e = sceneList().find(name);
    if (!e) {
        log::warn("Scene '{}' is not in the build's scene list", name);
        errors.push_back({"scenes.yaml", 0, 0, "scene '" + name + "' is not in the build's scene list"});
        return std::nullopt;
    }
    std::string err;
    auto file = registry_->resolveContentPath(e->file, err);
    if (!file) {
        errors.push_back({"scenes.yaml", 0, 0, "scene '" + name + "': " + err});
        return std::nullopt;
    }
    return std::make_pair(*file, e->file);
}

// The scene is created not live and must be passed to activate() or discard(). On failure the
// partly built scene is discarded here and kept is left untouched; the errors are copied out first
// because they belong to the local builder.
Scene* SceneLoader::build(const std::shared_ptr<const SceneDocument>& doc, const std::string& name,
                          const std::string& path, ContentErrors& errors, std::vector<SceneObject*>& kept) {
    Scene& scene = world_.createScene(name, path, false);
    SceneBuilder builder(world_, *registry_, doc);
    const bool ok = builder.buildScene(scene);
    if (!ok) {
        errors.insert(errors.end(), builder.errors().begin(), builder.errors().end());
        discard(scene);
        return nullptr;
    }
    kept = builder.keptRoots();
    return &scene;
}

void SceneLoader::discard(Scene& scene) {
    world_.unloadScene(scene);
    // Outside a frame the destroyed objects are flushed at once; during a frame they are left for
    // a later flush.
    if (!world_.inFrame()) world_.flushDestroyed();
}

void SceneLoader::fail(const std::string& name, const ContentErrors& errors) {
    lastErrors_ = errors;
    for (auto& e : errors) log::error("Scene '{}' not loaded: {}", name, e.toString());
}

void SceneLoader::activate(Scene& scene, LoadMode mode, const std::vector<SceneObject*>& kept) {
    if (mode == LoadMode::Single) {
        // Scenes to unload are gathered first, so the loop over world_.scenes() does not depend on
        // what unloadScene does to that container. The new scene, persistent scenes and those not
        // live or already unloading are passed over.
        std::vector<Scene*> old;
        for (auto& s : world_.scenes())
            if (s.get() != &scene && s->isLive() && !s->isPersistent() && !s->isUnloading()) old.push_back(s.get());
        for (Scene* s : old) world_.unloadScene(*s);
    }
    // Kept roots are handed over before the scene goes live. An additive load stops after
    // activation and does not change which scene is the active one.
    for (SceneObject* o : kept) world_.keepAcrossLoads(*o);
    world_.activateScene(scene);
    if (mode == LoadMode::Single) world_.setActiveScene(scene);
}

// True means the scene was built, not that it is live: during a frame, reading and building happen
// right here, but activation waits for onSceneActivation(). In Single mode the old scenes
// therefore also stay until then.
bool SceneLoader::loadScene(const std::string& name, LoadMode mode) {
    ContentErrors errors;
    auto file = fileOf(name, errors);
    if (!file) {
        lastErrors_ = errors;
        return false;
    }
    auto doc = SceneDocument::read(file->first, file->second, errors);
    std::vector<SceneObject*> kept;
    Scene* scene = doc && errors.empty() ? build(doc, name, file->second, errors, kept) : nullptr;
    if (!scene) {
        fail(name, errors);
        return false;
    }
    lastErrors_.clear();
    if (world_.inFrame()) {
        Pending p;
        // The queue works on operations, so one is made here even though the caller gets only a
        // bool.
        p.op = std::make_shared<SceneOperation>();
        p.op->sceneName_ = name;
        p.mode = mode;
        p.stage = kStageActivate;
        p.scene = scene;
        p.kept = std::move(kept);
        pending_.push_back(std::move(p));
    } else {
        activate(*scene, mode, kept);
    }
    return true;
}

bool SceneLoader::loadSceneFile(const std::filesystem::path& file, LoadMode mode, std::string name) {
    ContentErrors errors;
    const std::string source = file.generic_string();
    auto doc = SceneDocument::read(file, source, errors);
    // The name given by the caller wins, then the document's own, then the file name without its
    // extension: levels/cave.yaml with no name becomes "cave".
    if (doc && name.empty()) name = doc->name.empty() ? file.stem().string() : doc->name;
    std::vector<SceneObject*> kept;
    Scene* scene = doc && errors.empty() ? build(doc, name, source, errors, kept) : nullptr;
    if (!scene) {
        fail(name.empty() ? source : name, errors);
        return false;
    }
    lastErrors_.clear();
    activate(*scene, mode, kept);
    return true;
}

// An unknown or unresolvable name gives back an operation that has already finished with its
// errors. Otherwise nothing is read yet; faults in the file itself show up in the operation at a
// later stage.
std::shared_ptr<SceneOperation> SceneLoader::loadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName_ = name;
    ContentErrors errors;
    auto file = fileOf(name, errors);
    if (!file) {
        lastErrors_ = errors;
        op->errors_ = errors;
        op->finish(false);
        return op;
    }
    Pending p;
    p.op = op;
    p.mode = mode;
    p.stage = kStageRead;
    p.file = file->first;
    p.source = file->second;
    pending_.push_back(std::move(p));
    return op;
}

// The scene is looked up now but unloaded from the queue, so its state is tested again at that
// point.
std::shared_ptr<SceneOperation> SceneLoader::unloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName_ = name;
    Scene* scene = world_.findScene(name);
    if (!scene || scene->isUnloading() || scene->isPersistent() || !scene->isLive()) {
        log::warn("Scene '{}' cannot be unloaded: it is not loaded", name);
        op->errors_.push_back({"", 0, 0, "scene '" + name + "' is not loaded"});
        op->finish(false);
        return op;
    }
    Pending p;
    p.op = op;
    p.unload = true;
    p.scene = scene;
    pending_.push_back(std::move(p));
    return op;
}

bool SceneLoader::setActiveScene(const std::string& name) {
    Scene* s = world_.findScene(name);
    if (!s || !s->isLive() || s->isUnloading()) {
        log::warn("Scene '{}' cannot be made active: it is not loaded", name);
        return false;
    }
    world_.setActiveScene(*s);
    return true;
}

// A queued asynchronous load needs three calls: the first reads and sets progress to 0.45, the
// second builds and sets 0.9, the third activates and finishes. A load queued by loadScene()
// enters at the last stage and finishes in one.
void SceneLoader::onSceneActivation(World&) {
    if (pending_.empty()) return;
    // Requests made while this runs (by handlers of newly live objects) wait for the next frame.
    std::vector<Pending> work = std::move(pending_);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure new
    // requests start from an empty queue.
    pending_.clear();
    std::vector<Pending> next;
    for (Pending& p : work) {
        if (p.unload) {
            if (p.stage == 0) {
                // The scene may have gone since the request. The pointer is compared with what the
                // world still holds before it is dereferenced.
                if (p.scene && world_.findScene(p.op->sceneName()) == p.scene && !p.scene->isUnloading())
                    world_.unloadScene(*p.scene);
                p.op->progress_ = 0.9f;
                p.stage = 1;
                next.push_back(std::move(p));
            } else {
                // Reached one call after the unload was asked for, so the operation is not
                // reported done in the same call.
                p.op->finish(true);
            }
            continue;
        }
        switch (p.stage) {
            case kStageRead: {
                ContentErrors errors;
                p.doc = SceneDocument::read(p.file, p.source, errors);
                if (!p.doc || !errors.empty()) {
                    fail(p.op->sceneName(), errors);
                    p.op->errors_ = errors;
                    p.op->finish(false);
                    break;
                }
                p.op->progress_ = 0.45f;
                p.stage = kStageBuild;
                next.push_back(std::move(p));
                break;
            }
            case kStageBuild: {
                ContentErrors errors;
                p.scene = build(p.doc, p.op->sceneName(), p.source, errors, p.kept);
                // The build is over, so this request gives up its share of the document whether or
                // not it succeeded.
                p.doc.reset();
                if (!p.scene) {
                    fail(p.op->sceneName(), errors);
                    p.op->errors_ = errors;
                    p.op->finish(false);
                    break;
                }
                p.op->progress_ = 0.9f;
                p.stage = kStageActivate;
                next.push_back(std::move(p));
                break;
            }
            case kStageActivate: {
                activate(*p.scene, p.mode, p.kept);
                // Set before finish(), so a finished load already carries its scene.
                p.op->scene_ = p.scene;
                lastErrors_.clear();
                p.op->finish(true);
                break;
            }
        }
    }
    // Work left over goes first, then anything requested meanwhile.
    next.insert(next.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(next);
}

ContentErrors SceneLoader::check(const std::string& name) {
    ContentErrors errors;
    auto file = fileOf(name, errors);
    if (!file) return errors;
    return checkFile(file->first, file->second);
}

// Does a real build in the world, which also finds faults in components and references that
// reading alone cannot, then discards the scene without activating it. Errors go to the caller and
// lastErrors_ is not changed.
ContentErrors SceneLoader::checkFile(const std::filesystem::path& file, const std::string& source) {
    ContentErrors errors;
    auto doc = SceneDocument::read(file, source, errors);
    if (!doc || !errors.empty()) return errors;
    std::vector<SceneObject*> kept;
    if (Scene* s = build(doc, doc->name.empty() ? source : doc->name, source, errors, kept)) discard(*s);
    return errors;
}

}  // namespace nh::content
