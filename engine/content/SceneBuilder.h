#pragma once
// Builds scene objects from a scene document: objects, transforms, components and
// their fields, template instances; then resolves every reference once all
// objects exist. Collects errors with their place instead of stopping at the first.
#include "engine/content/SceneDocument.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/LoadContext.h"

#include <deque>
#include <set>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace nh {
class World;
class Scene;
class SceneObject;
class Component;
}  // namespace nh

namespace nh::content {

class Registry;
struct TypeInfo;

class SceneBuilder : public LoadContext {
public:
    // What one build (a scene with its templates checked, or one copy) may make.
    static constexpr std::size_t kMaxObjects = 100000;
    static constexpr int kMaxObjectDepth = 128;  // objects inside objects, template copies included

    SceneBuilder(World& world, const Registry& registry, std::shared_ptr<const SceneDocument> doc);

    // Builds every object of the document into `scene` (a scene that is not live
    // yet) and checks every template of the file. False when there were errors.
    bool buildScene(Scene& scene);
    // A copy of the template under `parent`, or at the root of `scene`. In a live
    // scene the copy is held inactive until it is complete. nullptr after errors.
    SceneObject* buildTemplate(const std::string& name, SceneObject* parent, Scene& scene);

    const ContentErrors& errors() const { return errors_; }
    // Root objects marked `keep: true`.
    const std::vector<SceneObject*>& keptRoots() const { return kept_; }

    // LoadContext
    const Registry& registry() const override { return registry_; }
    void error(const Node& at, std::string message) override;
    void resolveReference(const Node& at, const std::string& path, Apply apply) override;
    ObjectTemplatePtr findTemplate(const Node& at, const std::string& name) override;
    void pushPath(const std::string& part) override { where_.field.push_back(part); }
    void popPath() override {
        if (!where_.field.empty()) where_.field.pop_back();
    }

private:
    struct Frame {
        std::string templateName;
        SceneObject* root = nullptr;
        const Frame* parent = nullptr;
    };
    struct Where {
        std::string templateName;
        std::string object;
        std::string component;
        std::vector<std::string> field;
    };
    struct Fixup {
        int line = 0, column = 0;
        Where where;
        std::string path;
        Apply apply;
        const Frame* frame = nullptr;
    };

    SceneObject* build(const Node& desc, SceneObject* parent, Scene& scene, const Frame* frame);
    void applyKeys(const Node& desc, SceneObject& obj, bool instance, Scene& scene, const Frame* frame);
    void buildComponents(const Node& list, SceneObject& obj, bool instance);
    void readFields(const Node& fields, Component& c, const TypeInfo& type);
    void resolveAll(Scene* scene);
    SceneObject* lookup(const std::string& objectPath, const Frame* frame, Scene* scene) const;
    void errorAt(int line, int column, const Where& where, const std::string& message);
    void validateTemplates(Scene& scene);

    World& world_;
    const Registry& registry_;
    std::shared_ptr<const SceneDocument> doc_;
    ContentErrors errors_;
    std::unordered_set<std::string> reported_;  // "line:column:message" of each error in errors_
    std::vector<SceneObject*> kept_;
    std::deque<Frame> frames_;
    std::vector<Fixup> fixups_;
    std::vector<std::string> templateStack_;
    Where where_;
    const Frame* frame_ = nullptr;      // the template being built, for error places
    SceneObject* heldRoot_ = nullptr;   // a copy's root held inactive while it is built in a live scene
    bool heldActive_ = true;
    bool holdFirst_ = false;
    std::string defaultName_;  // the name of the next object made when its description gives none (a template's)
    std::size_t objectsMade_ = 0;
    int depth_ = 0;
    bool overLimit_ = false;  // a limit was reached: nothing more is built
    std::set<std::string> instantiated_;  // templates built by an instance in this scene
};

}  // namespace nh::content
