#pragma once
// The content registry: every type that scene files, asset files, scenarios and
// the checker may use, with its fields and operations. This header is for looking
// types up and for reflection by name; types are described in each facility's
// *Types.cpp through the builder of TypeBuilder.h:
//
//     void registerDoorTypes(nh::content::Registry& r) {
//         r.enumeration<DoorState>("DoorState", {{"Closed", 0}, {"Open", 1}});
//         r.component<Door>("Door")
//             .base<Interactable>()                       // a registered base: its fields and operations
//             .field("LerpDuration", &Door::LerpDuration)  // default: the member's initial value
//             .field("OnOpen", &Door::OnOpen)             // an action list wired in the scene
//             .field("isOpen", &Door::isOpen, nh::content::FieldFlags::RuntimeOnly)
//             .method("Interact", &Door::Interact)
//             .method("SetDoorID", &Door::SetDoorID)      // one argument: int, float, bool, string, SceneObject*
//             .staticField("openDoors", &Door::openDoors);  // static:Door.openDoors in scenarios
//         r.record<Sentence>("Sentence").field("text", &Sentence::text);
//         r.asset<DialogData>("DialogData").field("sentences", &DialogData::sentences);
//     }
//
// Field types are chosen from the member's C++ type (see Codec.h and
// docs/content.md). Registration is explicit: the app and tests call
// registerEngineTypes (engine/EngineTypes.h) and game::registerGameTypes, which
// call each facility's registration function.
#include "engine/core/Component.h"
#include "engine/core/ScriptingHooks.h"
#include "engine/core/Value.h"
#include "engine/reflect/TypeInfo.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nh::content {

template <class T>
class TypeBuilder;  // TypeBuilder.h

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The registry the app, the scene loader and action lists use.
    static Registry& global();

    // ---- Describing types (defined in TypeBuilder.h) ----
    // A component type; `name` is the name scene files use.
    template <class T>
    TypeBuilder<T> component(std::string name);
    // A data asset type, loaded from a YAML asset file that sets its fields.
    template <class T>
    TypeBuilder<T> asset(std::string name);
    // A plain record used as a field: a nested map in files.
    template <class T>
    TypeBuilder<T> record(std::string name);
    // A class that is only a holder of static values (static:Name.field in scenarios).
    template <class T>
    TypeBuilder<T> statics(std::string name);
    // An enumeration; files may give a value by name or by number.
    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> values);

    // Loads assets of type T from files (audio clips, sprites, trees, ...). The
    // function receives the resolved file and returns the asset, or nullptr with
    // an error text.
    template <class T>
    void assetLoader(std::function<std::shared_ptr<const T>(const std::filesystem::path& file, std::string& error)> fn);

    // Assets of type T made by code from a name rather than read from a file:
    // content paths "<scheme>://<name>" (for example "clip://door_open").
    template <class T>
    void generatedAssets(std::string scheme,
                         std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)> fn);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of a component: its own type, or the nearest registered base.
    const TypeInfo* typeOf(const Component& c) const;
    // Every registered type in registration order.
    std::vector<const TypeInfo*> types() const;
    // True when `type` is `base` or derives from it through registered bases.
    bool isA(const TypeInfo& type, const TypeInfo& base) const;

    // The first live component of the object whose registered type is `typeName` (or
    // derives from it); with `onDestroyedObject`, also one that goes with its object
    // at the end of the frame.
    Component* findComponent(const SceneObject& object, std::string_view typeName,
                             bool onDestroyedObject = false) const;

    // Reflection for scenarios and action lists. A field path may go into records
    // ("mouseLook.XSensitivity"). Failures return nullopt/false with an error text.
    struct FieldRef {
        const FieldInfo* field = nullptr;
        void* address = nullptr;  // the member inside the component (or inside a record field of it)
    };
    std::optional<FieldRef> locate(Component& c, std::string_view fieldPath, std::string* error = nullptr) const;
    std::optional<Value> get(Component& c, std::string_view fieldPath, std::string* error = nullptr) const;
    bool set(Component& c, std::string_view fieldPath, const Value& value, std::string* error = nullptr) const;
    bool invoke(Component& c, std::string_view method, const Value& arg, std::string* error = nullptr) const;
    std::optional<Value> getStatic(std::string_view typeName, std::string_view field, std::string* error = nullptr) const;
    bool setStatic(std::string_view typeName, std::string_view field, const Value& value,
                   std::string* error = nullptr) const;
    // Makes action lists call registered operations by name (ActionList::setInvoker).
    void installActionInvoker() const;

    // ---- Assets ----
    // The folder content paths are relative to (default: $NH_CONTENT_DIR, else the source tree's content/).
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    // The file of a content path, or an error when the path is absolute, leaves the content folder or is empty.
    std::optional<std::filesystem::path> resolveContentPath(const std::string& path, std::string& error) const;
    // An asset by content path, cached; nullptr with an error text when it cannot be loaded.
    std::shared_ptr<const void> loadAsset(std::type_index type, const std::string& path, std::string& error) const;
    // The content path an asset was loaded from ("" when unknown).
    std::string assetPath(const void* asset) const;
    bool hasAssetLoader(std::type_index type) const;
    void clearAssetCache() const;

    // The game's answers to what a scripted run asks (filled in at type registration).
    ScriptingHooks& scriptingHooks() { return scriptingHooks_; }
    const ScriptingHooks& scriptingHooks() const { return scriptingHooks_; }

    // Drops every registration (tests).
    void clear();

private:
    template <class T>
    friend class TypeBuilder;
    using AnyLoader = std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string&)>;

    TypeInfo& add(std::string name, TypeKind kind, std::type_index type);
    void resolveBases() const;
    std::shared_ptr<const void> loadDataAsset(const TypeInfo& type, const std::filesystem::path& file,
                                              const std::string& contentPath, std::string& error) const;

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    mutable bool dirty_ = false;
    std::unordered_map<std::type_index, AnyLoader> loaders_;
    using AnyGenerator = std::function<std::shared_ptr<const void>(const std::string&, std::string&)>;
    std::map<std::pair<std::type_index, std::string>, AnyGenerator> generators_;
    std::filesystem::path contentRoot_;
    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assetCache_;
    mutable std::unordered_map<const void*, std::string> assetPaths_;
    ScriptingHooks scriptingHooks_;
};

}  // namespace nh::content
