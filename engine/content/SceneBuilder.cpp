// Scene documents to objects. Objects are made first, fields are read into their
// components as they are made, and references are resolved at the end, when
// every object of the scene (or of the copy) exists.
#include "engine/content/SceneBuilder.h"

#include "engine/content/SceneTemplate.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/Registry.h"

#include <algorithm>

namespace nh::content {

namespace {

// Joins the parts that are known with commas. The field parts "points", "[2]" and "x" become
// points[2].x: an index gets no dot before it. Parts after the first must not be empty, since
// their first character is read.
std::string describeWhere(const std::string& templ, const std::string& object, const std::string& component,
                          const std::vector<std::string>& field) {
    std::string s;
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
    if (!templ.empty()) add("template '" + templ + "'");
    if (!object.empty()) add("object '" + object + "'");
    if (!component.empty()) add("component '" + component + "'");
    if (!field.empty()) {
        std::string f;
        for (auto& p : field) f += (f.empty() || p.front() == '[' ? "" : ".") + p;
        add("field '" + f + "'");
    }
    return s;
}

// The barred '/' and '#' have a meaning in reference paths: one separates objects, the other
// precedes a component name. A name holding them could not be referred to.
bool plainName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('#') == std::string::npos &&
           n.find(':') == std::string::npos;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, const Registry& registry, std::shared_ptr<const SceneDocument> doc)
    : world_(world), registry_(registry), doc_(std::move(doc)) {}

// The place is part of the text compared, so one faulty line in a template may be reported again
// for a copy at another object path, but not twice for the same one.
void SceneBuilder::errorAt(int line, int column, const Where& w, const std::string& message) {
    const std::string place = describeWhere(w.templateName, w.object, w.component, w.field);
    ContentError e{doc_->source, line, column, place.empty() ? message : place + ": " + message};
    // One report per place and text; a set keeps this constant-time for files with many errors.
    if (!reported_.insert(std::to_string(line) + ":" + std::to_string(column) + ":" + e.message).second) return;
    errors_.push_back(std::move(e));
}

void SceneBuilder::error(const Node& at, std::string message) { errorAt(at.line, at.column, where_, message); }

// Stores copies of the current place and frame, since both will have changed by the time
// resolveAll() runs. The frame is kept as a pointer, so `frames_` must not move its elements as it
// grows.
void SceneBuilder::resolveReference(const Node& at, const std::string& path, Apply apply) {
    fixups_.push_back({at.line, at.column, where_, path, std::move(apply), frame_});
}

ObjectTemplatePtr SceneBuilder::findTemplate(const Node& at, const std::string& name) {
    if (!doc_->templates.count(name)) {
        error(at, "unknown template '" + name + "'");
        return nullptr;
    }
    return std::make_shared<SceneTemplate>(doc_, name, registry_);
}

// ---------------------------------------------------------------- objects

SceneObject* SceneBuilder::build(const Node& desc, SceneObject* parent, Scene& scene, const Frame* frame) {
    // Template copies multiply what a file describes: a few nested copies would make
    // millions of objects, and chained ones would nest deeper than the stack holds.
    if (overLimit_) return nullptr;
    // A copy makes no object itself; the nested build() of the template's description does, and is
    // counted there. Chains of copies still end, because a template name already on the stack is
    // refused below.
    const bool copy = desc.isMap() && desc.get("template");
    if (!copy && depth_ >= kMaxObjectDepth) {
        error(desc, "objects nest too deep (more than " + std::to_string(kMaxObjectDepth) +
                        " levels, counting template copies)");
        // Once set, each further build() returns at once, so going over a limit gives one error
        // and not one for each remaining object.
        overLimit_ = true;
        return nullptr;
    }
    if (!copy && objectsMade_ >= kMaxObjects) {
        error(desc, "too many objects (more than " + std::to_string(kMaxObjects) + ", counting template copies)");
        overLimit_ = true;
        return nullptr;
    }
    // A copy's object is counted where its template's description is built.
    if (!copy) ++depth_;
    // Undoes the depth count on every return path; for a copy `counted` is false and nothing is
    // subtracted.
    struct Leave {
        int& depth;
        bool counted;
        ~Leave() { depth -= counted; }
    } leave{depth_, !copy};
    const Where outer = where_;
    const Frame* outerFrame = frame_;
    // The default name is meant for this object alone. It is taken out before any child is built,
    // or unnamed children would inherit it.
    std::string defaultName = std::move(defaultName_);
    defaultName_.clear();
    if (!desc.isMap()) {
        error(desc, "an object is a map (name, components, children, ...)");
        return nullptr;
    }
    SceneObject* obj = nullptr;
    if (const Node* t = desc.get("template")) {
        if (!t->isScalar() || t->scalar.empty()) {
            error(*t, "'template' names a template of this file");
            return nullptr;
        }
        const std::string& tname = t->scalar;
        auto it = doc_->templates.find(tname);
        if (it == doc_->templates.end()) {
            error(*t, "unknown template '" + tname + "'");
            return nullptr;
        }
        // The stack holds the templates now being expanded. If A contains B and B contains A, the
        // second A is found here and reported as "A -> B -> A".
        if (std::find(templateStack_.begin(), templateStack_.end(), tname) != templateStack_.end()) {
            std::string chain;
            for (auto& s : templateStack_) chain += s + " -> ";
            error(*t, "template cycle: " + chain + tname);
            return nullptr;
        }
        // The new frame's parent is the frame the copy is described in, so references inside the
        // copy can also reach the templates around it. Its root is filled in once the copy is
        // built, before references are resolved.
        frames_.push_back({tname, nullptr, frame});
        Frame* f = &frames_.back();
        templateStack_.push_back(tname);
        // Tells validateTemplates() that this template is being checked through a copy.
        instantiated_.insert(tname);
        frame_ = f;
        where_ = Where{tname, {}, {}, {}};
        defaultName_ = tname;
        obj = build(*it->second, parent, scene, f);
        templateStack_.pop_back();
        frame_ = outerFrame;
        where_ = outer;
        if (!obj) return nullptr;
        f->root = obj;
        where_.object = obj->path();
        // The copy's own keys come after the template's, so they win. They are read with the outer
        // frame, so a reference written here is resolved from where the copy stands, not from
        // inside it.
        applyKeys(desc, *obj, true, scene, frame);
    } else {
        std::string name = defaultName.empty() ? std::string("Object") : defaultName;
        if (const Node* n = desc.get("name")) {
            if (!n->isScalar() || !plainName(n->scalar)) {
                error(*n, "an object's name is plain text without '/', '#' or ':'");
            } else {
                name = n->scalar;
            }
        }
        // The scene is passed only for a root object; a child is given its parent instead.
        obj = &world_.createObject(name, parent, parent ? nullptr : &scene);
        ++objectsMade_;
        // Only the first object made is held; the objects built after it lie below it and are
        // inactive with it.
        if (holdFirst_ && !heldRoot_) {
            // A copy made into a live scene stays inactive until it is complete.
            heldRoot_ = obj;
            obj->setActive(false);
        }
        where_.object = obj->path();
        applyKeys(desc, *obj, false, scene, frame);
    }
    where_ = outer;
    return obj;
}

// Applies the keys one by one. A bad value is reported and skipped and the rest still apply, so
// one pass finds as many errors as it can. `instance` is true when the keys belong to a template
// copy and change an object that already exists.
void SceneBuilder::applyKeys(const Node& desc, SceneObject& obj, bool instance, Scene& scene, const Frame* frame) {
    for (auto& [key, v] : desc.map) {
        if (key == "template") continue;
        if (key == "name") {
            // A plain object got its name when it was created, so only a copy is renamed here. The
            // place for error messages is refreshed, as the path changes with the name.
            if (instance && v.isScalar() && plainName(v.scalar)) {
                obj.setName(v.scalar);
                where_.object = obj.path();
            } else if (instance) {
                error(v, "an object's name is plain text without '/', '#' or ':'");
            }
        } else if (key == "active") {
            bool b = true;
            if (!detail::readBool(v, b, *this)) continue;
            // The held root must stay inactive until it is complete, so the wanted state is only
            // remembered; buildTemplate() applies it at the end. If template and copy both set it,
            // the copy's value comes last and stands.
            if (&obj == heldRoot_)
                heldActive_ = b;
            else
                obj.setActive(b);
        } else if (key == "tag") {
            std::string s;
            if (detail::readText(v, s, *this)) obj.setTag(s.empty() ? "Untagged" : s);
        } else if (key == "layer") {
            std::int64_t l = 0;
            if (!detail::readInteger(v, l, *this)) continue;
            // Checked at 64 bits, before the cast to int could cut a huge number down to one that
            // looks valid.
            if (l < 0 || l > 31)
                error(v, "a layer is a number from 0 to 31, got " + std::to_string(l));
            else
                obj.setLayer(int(l));
        } else if (key == "position") {
            float f[3];
            if (detail::readFloats(v, f, 3, false, *this)) obj.transform().setLocalPosition({f[0], f[1], f[2]});
        } else if (key == "rotation") {
            float f[3];
            if (detail::readFloats(v, f, 3, false, *this)) obj.transform().setLocalRotation(math::fromEuler({f[0], f[1], f[2]}));
        } else if (key == "scale") {
            // A single number scales all axes alike: 2 gives (2, 2, 2).
            if (v.isScalar()) {
                double s = 1;
                if (detail::readNumber(v, s, *this)) obj.transform().setLocalScale(glm::vec3(float(s)));
            } else {
                float f[3];
                if (detail::readFloats(v, f, 3, false, *this)) obj.transform().setLocalScale({f[0], f[1], f[2]});
            }
        } else if (key == "keep") {
            bool b = false;
            if (!detail::readBool(v, b, *this)) continue;
            // While a template's description is being built `frame_` is set and the object is not
            // recorded. For a copy among the scene's own objects `frame_` is null again here, so
            // `keep` belongs on the copy.
            if (b && obj.parent())
                error(v, "only a root object can be kept across scene loads");
            else if (b && !frame_)
                kept_.push_back(&obj);
        } else if (key == "components") {
            if (v.isNull()) continue;
            if (!detail::expectList(v, *this)) continue;
            buildComponents(v, obj, instance);
        } else if (key == "children") {
            if (v.isNull()) continue;
            if (!detail::expectList(v, *this)) continue;
            // On a copy these children are added to those the template made; they are not matched
            // with them by name.
            for (const Node& child : v.items) build(child, &obj, scene, frame);
        } else {
            error(v, "unknown key '" + key +
                         "' on an object (name, active, tag, layer, position, rotation, scale, keep, template, "
                         "components, children)");
        }
    }
}

// An item is either a bare type name or a map with one entry, the type name with its fields. A
// faulty item is reported and left out, and the next ones are still built.
void SceneBuilder::buildComponents(const Node& list, SceneObject& obj, bool instance) {
    for (const Node& item : list.items) {
        const Node* fields = nullptr;
        std::string typeName;
        const Node* at = &item;
        if (item.isScalar()) {
            typeName = item.scalar;
        } else if (item.isMap() && item.map.size() == 1) {
            typeName = item.map.front().first;
            fields = &item.map.front().second;
        } else {
            error(item, "a component is its type name, or a map of one type name to its fields");
            continue;
        }
        const TypeInfo* type = registry_.find(typeName);
        if (!type) {
            error(*at, "unknown component '" + typeName + "'");
            continue;
        }
        if (type->kind != TypeKind::Component) {
            error(*at, "'" + typeName + "' is not a component type");
            continue;
        }
        Component* c = nullptr;
        // The type must match exactly, and the first match is taken. An object that is not a copy
        // gets a new component for each item, even when a type is listed twice.
        if (instance) {
            // On a template instance, a component the copy already has is set, not added again.
            for (auto& existing : obj.components())
                if (!existing->destroying() && registry_.typeOf(*existing) == type) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            if (!type->addTo) {
                error(*at, "'" + typeName + "' cannot be added to an object (it is abstract)");
                continue;
            }
            c = &type->addTo(obj);
        }
        // Set only while the fields are read, so that errors name the component, and cleared
        // before the next item.
        where_.component = typeName;
        if (fields && !fields->isNull()) {
            if (!fields->isMap())
                error(*fields, "a component's fields are a map of field names to values");
            else
                readFields(*fields, *c, *type);
        }
        where_.component.clear();
        where_.field.clear();
    }
}

void SceneBuilder::readFields(const Node& fields, Component& c, const TypeInfo& type) {
    // Field addresses are worked out from this pointer to the component as its own type, not from
    // the base reference.
    void* instance = type.instanceOf(c);
    for (auto& [key, v] : fields.map) {
        // Handled before the field lookup and for every component type, so a type's own field of
        // this name cannot be set from a scene.
        if (key == "enabled") {
            bool b = true;
            if (detail::readBool(v, b, *this)) c.setEnabled(b);
            continue;
        }
        const FieldInfo* f = type.field(key);
        if (!f) {
            error(v, "unknown field '" + key + "' of " + type.name);
            continue;
        }
        if (hasFlag(f->flags, FieldFlags::RuntimeOnly) || hasFlag(f->flags, FieldFlags::ReadOnly)) {
            error(v, "field '" + key + "' of " + type.name + " cannot be set in a scene");
            continue;
        }
        // Starts the field path used in error messages afresh for each field.
        where_.field = {key};
        f->type->read(f->address(instance), v, *this);
        where_.field.clear();
    }
}

// ---------------------------------------------------------------- references

SceneObject* SceneBuilder::lookup(const std::string& objectPath, const Frame* frame, Scene* scene) const {
    // Frames are searched from the inside out and matched by template name, not by the name the
    // copy was given. In a copy of Guard, "Guard/Eye" therefore means that copy's own Eye, however
    // many copies there are.
    const auto slash = objectPath.find('/');
    const std::string first = objectPath.substr(0, slash);
    for (const Frame* f = frame; f; f = f->parent) {
        if (f->templateName != first || !f->root) continue;
        if (slash == std::string::npos) return f->root;
        // The first matching frame decides: if the rest of the path is not found below its root,
        // the result is null and the scene is not searched.
        return f->root->find(std::string_view(objectPath).substr(slash + 1));
    }
    if (scene)
        if (SceneObject* o = scene->find(objectPath)) return o;
    return world_.findObjectByPath(objectPath);
}

// Runs after the objects exist, so a reference may point to one described later in the file.
// Errors use the place stored with each fixup, not the current one.
void SceneBuilder::resolveAll(Scene* scene) {
    // Applying may not add fixups, but keep the loop index-based all the same.
    for (std::size_t i = 0; i < fixups_.size(); ++i) {
        Fixup& fx = fixups_[i];
        // "Door/Handle#Rotator" splits into the object path "Door/Handle" and the component
        // "Rotator"; without '#' the component name is empty.
        const auto hash = fx.path.rfind('#');
        const std::string objectPath = hash == std::string::npos ? fx.path : fx.path.substr(0, hash);
        const std::string component = hash == std::string::npos ? std::string() : fx.path.substr(hash + 1);
        if (objectPath.empty()) {
            errorAt(fx.line, fx.column, fx.where, "reference '" + fx.path + "' names no object");
            continue;
        }
        SceneObject* o = lookup(objectPath, fx.frame, scene);
        if (!o) {
            errorAt(fx.line, fx.column, fx.where, "reference '" + fx.path + "' resolves to nothing");
            continue;
        }
        const std::string err = fx.apply(*o, component);
        if (!err.empty()) errorAt(fx.line, fx.column, fx.where, "reference '" + fx.path + "': " + err);
    }
    // One builder resolves more than once, first for the scene and then for the templates;
    // clearing keeps a fixup from being applied twice.
    fixups_.clear();
}

// ---------------------------------------------------------------- entry points

void SceneBuilder::validateTemplates(Scene& scene) {
    if (doc_->templates.empty()) return;
    // Each template is built once into a scratch scene that never goes live, so
    // that its errors are found at load time even if nothing instantiates it yet.
    Scene& scratch = world_.createScene("", "", false);
    for (auto& [name, node] : doc_->templates) {
        // The set also grows during this loop: a template copied inside an earlier one is skipped
        // when its turn comes.
        if (instantiated_.count(name)) continue;  // already built (and checked) by an instance
        frames_.push_back({name, nullptr, nullptr});
        Frame* f = &frames_.back();
        // The stack starts with the template's own name, so a template that contains itself is
        // found as a cycle on its first copy.
        templateStack_ = {name};
        frame_ = f;
        where_ = Where{name, {}, {}, {}};
        defaultName_ = name;
        f->root = build(*node, nullptr, scratch, f);
        frame_ = nullptr;
        where_ = Where{};
        templateStack_.clear();
    }
    // Must come before the scratch scene is unloaded, as the fixups and frames still point to its
    // objects. Paths that match no frame are looked up in the real scene.
    resolveAll(&scene);
    world_.unloadScene(scratch);
    if (!world_.inFrame()) world_.flushDestroyed();
}

// True only when this call added no errors; those recorded earlier do not count. Objects already
// built stay in the scene on failure, so the caller decides what becomes of them.
bool SceneBuilder::buildScene(Scene& scene) {
    const std::size_t before = errors_.size();
    if (const Node* objects = doc_->objects(); objects && objects->isList())
        for (const Node& o : objects->items) build(o, nullptr, scene, nullptr);
    resolveAll(&scene);
    validateTemplates(scene);
    return errors_.size() == before;
}

SceneObject* SceneBuilder::buildTemplate(const std::string& name, SceneObject* parent, Scene& scene) {
    auto it = doc_->templates.find(name);
    if (it == doc_->templates.end()) {
        // No node of the document asks for this name, so there is no line or column to give.
        errors_.push_back({doc_->source, 0, 0, "unknown template '" + name + "'"});
        return nullptr;
    }
    const std::size_t before = errors_.size();
    frames_.push_back({name, nullptr, nullptr});
    Frame* f = &frames_.back();
    templateStack_ = {name};
    frame_ = f;
    where_ = Where{name, {}, {}, {}};
    // Reset on each call, so that the root held for an earlier copy is not mistaken for this
    // one's.
    heldRoot_ = nullptr;
    heldActive_ = true;
    defaultName_ = name;
    // Into a live place, the root is held inactive before anything is added to it.
    holdFirst_ = parent ? parent->activeInHierarchy() : scene.isLive();
    SceneObject* root = build(*it->second, parent, scene, f);
    holdFirst_ = false;
    // Set before resolveAll(), because lookup() passes over frames without a root and paths
    // beginning with the template's name would miss this copy.
    f->root = root;
    frame_ = nullptr;
    where_ = Where{};
    templateStack_.clear();
    resolveAll(parent ? parent->scene() : &scene);
    if (!root) return nullptr;
    // Any error, unresolved references included, discards the whole copy; the caller gets a
    // complete object or null.
    if (errors_.size() != before) {
        world_.destroy(*root);
        return nullptr;
    }
    // Activation comes last, when fields are read and references resolved, so the copy does not
    // become active half built. If nothing was held, `heldRoot_` is null and the root's state
    // stands as built.
    if (heldRoot_ == root) root->setActive(heldActive_);
    return root;
}

}  // namespace nh::content
