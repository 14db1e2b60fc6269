#pragma once
// Small component and data types that exercise every kind of field the content
// pipeline reads, registered into a registry of the test's own.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace probe {

enum class Mood { Calm = 0, Angry = 2, Scared = 5 };

struct Limits {
    int low = 1;
    float high = 9.5f;
    std::vector<std::string> tags;
};

// A text asset: the file's contents.
struct TextBlob {
    std::string text;
};

// A data asset read from a YAML asset file.
struct Palette {
    std::string title;
    std::vector<glm::vec4> colours;
    std::shared_ptr<const TextBlob> note;
    std::shared_ptr<const Palette> next;
};

struct Base : nh::Component {
    int baseValue = 4;
    int hits = 0;
    void Hit() { ++hits; }
};

struct Probe : Base {
    int count = 7;
    float speed = 1.5f;
    double precise = 0.25;
    bool flag = false;
    std::string label = "none";
    glm::vec2 size{1.f, 2.f};
    glm::vec3 offset{0.f};
    glm::vec4 colour{1.f, 1.f, 1.f, 1.f};
    Mood mood = Mood::Calm;
    nh::LayerMask mask = nh::LayerMask::everything();
    nh::Ref<nh::SceneObject> target;
    nh::Ref<Probe> other;
    nh::ObjectTemplatePtr spawn;
    std::shared_ptr<const TextBlob> text;
    std::shared_ptr<const Palette> palette;
    std::vector<int> numbers;
    std::array<float, 3> triple{0.f, 0.f, 0.f};
    std::vector<bool> switches;
    std::vector<nh::Ref<nh::SceneObject>> targets;
    nh::ActionList onHit;
    nh::math::AnimationCurve curve;
    nh::Observable<int> lives{3};
    Limits limits;
    std::vector<Limits> stages;
    int runtimeState = 0;

    // What onCreate saw: fields are set before any handler runs.
    float speedAtCreate = -1.f;
    bool targetSetAtCreate = false;
    std::vector<std::string> calls;

    static inline int instances = 0;
    static inline nh::Observable<int> shared{0};

    void onCreate() override {
        ++instances;
        speedAtCreate = speed;
        targetSetAtCreate = static_cast<bool>(target);
    }
    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); count += n; }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); speed *= f; }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Toggle(bool b) { calls.push_back(std::string("Toggle ") + (b ? "on" : "off")); flag = b; }
    void Aim(nh::SceneObject* o) { calls.push_back("Aim " + (o ? o->name() : std::string("null"))); }
    void Spawn() {
        if (spawn) spawn->instantiate(world(), &object());
    }
};

// A component registered without a default constructor being usable.
struct Abstract : nh::Component {
    virtual void act() = 0;
};

void registerProbeTypes(nh::content::Registry& r);

}  // namespace probe
