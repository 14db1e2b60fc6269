// The frame loop and the object lifecycle. docs/engine.md describes the frame
// order and the rules for changes made while a frame runs; this file is the
// single place that implements them.
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/math/Vectors.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <exception>

namespace nh {

namespace {
World* gCurrent = nullptr;
// Every living world, the one made current last at the back: when the current
// world goes, the one made current before it that still lives takes over.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

template <typename Fn>
void guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("{} failed: {}", what, e.what());
    } catch (...) {
        log::error("{} failed", what);
    }
}
}  // namespace

// A handler may create a system while a phase walks them (the first component of
// a facility enabled by a trigger, say): walk by index, and addSystem moves the
// index on when it inserts before it, so no system runs twice or is skipped.
template <typename Fn>
void World::eachSystem(const char* phase, Fn&& fn) {
    std::size_t i = 0;
    systemWalks_.push_back(&i);
    for (; i < systems_.size(); ++i) {
        EngineSystem* s = systems_[i].get();
        trace(phase, s);
        guarded(phase, [&] { fn(*s); });
    }
    systemWalks_.pop_back();
}

std::size_t World::nextSystemTypeId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::addSystem(std::size_t typeId, std::unique_ptr<EngineSystem> sys) {
    EngineSystem* raw = sys.get();
    if (typeId >= systemIndex_.size()) systemIndex_.resize(typeId + 1, nullptr);
    if (EngineSystem*& have = systemIndex_[typeId]) {  // an installed system replaces the one of its type in its place
        for (auto& s : systems_)
            if (s.get() == have) s = std::move(sys);
        have = raw;
        return;
    }
    // After every system of the same or an earlier place: equal places keep the order they were made in.
    const auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->order(),
                                      [](SystemOrder o, const auto& s) { return o < s->order(); });
    const auto at = static_cast<std::size_t>(pos - systems_.begin());
    systems_.insert(pos, std::move(sys));
    systemIndex_[typeId] = raw;
    for (std::size_t* walk : systemWalks_)
        if (at <= *walk) ++*walk;
}

World::World() { makeCurrent(); }

World::~World() {
    // Objects first (their handlers may still use systems), then systems in reverse
    // order. The roots of each scene go last first, so each leaves the end of its
    // scene's list and the teardown grows with the number of roots, not its square.
    for (auto& s : scenes_) {
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) destroy(**it);
    }
    flushDestroyed();
    objects_.clear();
    changedObjects_.clear();
    scenes_.clear();
    // Each system leaves the index before it goes, so a later system's destructor
    // never finds a freed one (findSystem gives null for it).
    while (!systems_.empty()) {
        std::unique_ptr<EngineSystem> last = std::move(systems_.back());
        systems_.pop_back();
        std::replace(systemIndex_.begin(), systemIndex_.end(), last.get(), static_cast<EngineSystem*>(nullptr));
        last.reset();
    }
    systemIndex_.clear();
    std::erase(liveWorlds(), this);
    if (gCurrent == this) gCurrent = liveWorlds().empty() ? nullptr : liveWorlds().back();
}

World* World::current() { return gCurrent; }

void World::takeChangedObjects(std::vector<SceneObject*>& out) {
    out.clear();
    out.swap(changedObjects_);
    for (SceneObject* o : out) o->listed_ = false;
}

World& World::require() {
    assert(gCurrent && "no World exists: create one before using engine services");
    return *gCurrent;
}

void World::makeCurrent() {
    std::erase(liveWorlds(), this);
    liveWorlds().push_back(this);
    gCurrent = this;
}

// ---------------------------------------------------------------- scenes

Scene& World::createScene(std::string name, std::string path, bool live) {
    scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, std::move(name), std::move(path)));
    Scene& s = *scenes_.back();
    s.live_ = live;
    if (!activeScene_ && live) activeScene_ = &s;
    return s;
}

void World::activateScene(Scene& scene) {
    if (scene.live_) return;
    scene.live_ = true;
    if (!activeScene_ || activeScene_->persistent_) activeScene_ = &scene;
    std::vector<SceneObject*> changed;
    for (SceneObject* root : scene.roots_) root->collectActiveChanges(true, changed);
    runActiveChanges(changed);
}

void World::unloadScene(Scene& scene) {
    if (scene.unloading_ || scene.persistent_) return;
    scene.unloading_ = true;
    eachSystem("scene unload", [&](EngineSystem& sys) { sys.onSceneUnloading(*this, scene); });
    for (SceneObject* r : std::vector<SceneObject*>(scene.roots_)) destroy(*r);
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (!s->unloading_ && !s->persistent_ && s->live_) {
                activeScene_ = s.get();
                break;
            }
    }
}

void World::setActiveScene(Scene& scene) {
    if (!scene.unloading_) activeScene_ = &scene;
}

Scene* World::findScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_ && !s->persistent_) return s.get();
    return nullptr;
}

Scene& World::persistentScene() {
    if (!persistent_) {
        scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, "KeptAcrossLoads", ""));
        persistent_ = scenes_.back().get();
        persistent_->live_ = true;
        persistent_->persistent_ = true;
    }
    return *persistent_;
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent, Scene* scene) {
    if (parent) scene = parent->scene_;
    if (!scene) scene = activeScene_;
    if (!scene) scene = &createScene("Untitled");
    auto obj = std::make_unique<SceneObject>(*this, scene, std::move(name));
    SceneObject& ref = *obj;
    objects_.emplace(obj.get(), std::move(obj));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    } else {
        scene->roots_.push_back(&ref);
    }
    ref.refreshActive(parent ? parent->activeInHierarchy_ : scene->live_);
    return ref;
}

void World::destroy(SceneObject& object) {
    if (object.destroying_) return;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            tickHostDying_ |= c->frameTicked_;
        }
        for (SceneObject* ch : o->children_) stack.push_back(ch);
    }
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    tickHostDying_ |= component.frameTicked_;
    componentDestroyQueue_.emplace_back(&component);
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    moveToScene(*root, persistentScene());
}

void World::moveToScene(SceneObject& object, Scene& scene) {
    if (object.parent_ || object.scene_ == &scene) return;
    if (object.scene_) {
        auto& r = object.scene_->roots_;
        r.erase(std::remove(r.begin(), r.end(), &object), r.end());
    }
    scene.roots_.push_back(&object);
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &scene;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    object.refreshActive(scene.live_);
}

void World::visitLive(SceneObject& o, bool includeInactive, const std::function<bool(SceneObject&)>& fn, bool& go) const {
    if (!go || o.destroying_) return;
    if (!includeInactive && !o.activeInHierarchy_) return;
    if (!fn(o)) {
        go = false;
        return;
    }
    for (std::size_t i = 0; i < o.children_.size() && go; ++i) visitLive(*o.children_[i], includeInactive, fn, go);
}

void World::forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& fn) const {
    bool go = true;
    for (auto& s : scenes_) {
        if (!s->live_ || s->unloading_) continue;
        for (std::size_t i = 0; i < s->roots_.size() && go; ++i) visitLive(*s->roots_[i], includeInactive, fn, go);
        if (!go) return;
    }
}

SceneObject* World::findObjectByName(const std::string& name, bool includeInactive) const {
    SceneObject* found = nullptr;
    forEachObject(includeInactive, [&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::findObjectWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::findObjectByPath(const std::string& path) const {
    const auto colon = path.find(':');
    if (colon != std::string::npos) {
        Scene* s = findScene(path.substr(0, colon));
        return s ? s->find(path.substr(colon + 1)) : nullptr;
    }
    for (auto& s : scenes_) {
        if (s->unloading_) continue;
        if (SceneObject* o = s->find(path)) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::componentAttached(Component& c) {
    SceneObject& o = *c.object_;
    if (!o.activeInHierarchy_) return;
    c.created_ = true;
    guarded("onCreate", [&] { c.onCreate(); });
    if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_ && !c.destroying_) enableComponent(c);
}

void World::runActiveChanges(const std::vector<SceneObject*>& changed) {
    // Handlers may destroy, deactivate or activate objects of the list: each object
    // gets the calls of the state it is in when its turn comes, once.
    std::vector<Ref<SceneObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        if (o->activeInHierarchy_)
            objectBecameActive(*o);
        else
            objectBecameInactive(*o);
    }
}

void World::objectBecameActive(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;  // a handler deactivated the object again
        Component& c = *o.components_[i];
        if (c.destroying_) continue;
        if (!c.created_) {
            c.created_ = true;
            guarded("onCreate", [&] { c.onCreate(); });
            if (!o.activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.enabledCalled_ && !c.destroying_) enableComponent(c);
    }
}

void World::objectBecameInactive(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabledCalled_) disableComponent(c);
    }
}

void World::enableComponent(Component& c) {
    c.enabledCalled_ = true;
    guarded("onEnable", [&] { c.onEnable(); });
    if (!c.enabledCalled_) return;  // disabled again inside onEnable
    if (!c.started_) {
        if (!c.queuedStart_) {
            c.queuedStart_ = true;
            pendingStart_.push_back(&c);
        }
    } else {
        addToTickLists(c);
    }
}

void World::disableComponent(Component& c) {
    c.enabledCalled_ = false;
    removeFromTickLists(c);
    guarded("onDisable", [&] { c.onDisable(); });
}

void World::addToTickLists(Component& c) {
    for (int l = 0; l < kTickListCount; ++l) {
        if (!(c.callbacks_ & (1u << l)) || c.tickSlot_[l] >= 0) continue;
        c.tickSlot_[l] = static_cast<int>(tickLists_[l].size());
        tickLists_[l].push_back(&c);
    }
}

void World::removeFromTickLists(Component& c) {
    for (int l = 0; l < kTickListCount; ++l) {
        if (c.tickSlot_[l] < 0) continue;
        tickLists_[l][c.tickSlot_[l]] = nullptr;
        c.tickSlot_[l] = -1;
        tickListDirty_[l] = true;
    }
}

std::size_t World::perFrameHandlerCount() const {
    std::size_t n = 0;
    for (const auto& list : tickLists_)
        for (const Component* c : list) n += c != nullptr;
    return n;
}

void World::compactTickList(int l) {
    auto& list = tickLists_[l];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->tickSlot_[l] = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    tickListDirty_[l] = false;
}

template <typename Fn>
void World::runTickList(TickList list, const char* handler, Fn&& fn) {
    const int l = static_cast<int>(list);
    trace(handler);
    if (tickListDirty_[l]) compactTickList(l);
    // Components added to the list during the walk run from the next frame on.
    const std::size_t n = tickLists_[l].size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = tickLists_[l][i];
        if (!c || c->destroying_) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            log::error("{} of {} on '{}' failed: {}", handler, c->typeName_, c->object_->name(), e.what());
        } catch (...) {
            log::error("{} of {} on '{}' failed", handler, c->typeName_, c->object_->name());
        }
    }
}

void World::startFrameTick(Component& host, std::function<void()> fn) {
    if (host.destroying_ || host.object_->destroying_ || !host.object_->activeInHierarchy_ || !fn) return;
    host.frameTicked_ = true;
    joiningTicks_.push_back({{&host, std::move(fn)}, time_.frameCount_});
}

std::size_t World::frameTickCount() const {
    std::size_t n = 0;
    for (const FrameTick& t : frameTicks_) n += t.host != nullptr;
    for (const JoiningTick& j : joiningTicks_) n += j.tick.host != nullptr;
    return n;
}

// Frees nothing but forgets the ticks of hosts marked for destruction, while they
// still exist: called before a flush frees components, so the walk never meets a
// freed host. Their ticks would end at their next turn anyway.
void World::dropDyingFrameTicks() {
    if (!tickHostDying_) return;
    tickHostDying_ = false;
    auto drop = [this](FrameTick& t) {
        if (t.host && (t.host->destroying_ || t.host->object_->destroying_)) {
            t.host = nullptr;
            frameTicksDirty_ = true;
        }
    };
    for (FrameTick& t : frameTicks_) drop(t);
    for (JoiningTick& j : joiningTicks_) drop(j.tick);
}

void World::runFrameTicks() {
    trace("frame ticks");
    if (frameTicksDirty_) {
        std::erase_if(frameTicks_, [](const FrameTick& t) { return !t.host; });
        std::erase_if(joiningTicks_, [](const JoiningTick& j) { return !j.tick.host; });
        frameTicksDirty_ = false;
    }
    // Ticks started before this frame join the walk (a prefix: start frames only grow).
    const auto due = std::find_if(joiningTicks_.begin(), joiningTicks_.end(),
                                  [&](const JoiningTick& j) { return j.startFrame >= time_.frameCount_; });
    if (due != joiningTicks_.begin()) {
        for (auto it = joiningTicks_.begin(); it != due; ++it) frameTicks_.push_back(std::move(it->tick));
        joiningTicks_.erase(joiningTicks_.begin(), due);
    }
    // Ticks started during the walk join in a later frame, so frameTicks_ does not grow here.
    const std::size_t n = frameTicks_.size();
    constexpr std::size_t kAhead = 8;  // hosts are scattered: ask for a later host's flags while this one runs
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const Component* later = frameTicks_[i + kAhead].host) __builtin_prefetch(&later->enabledCalled_);
        FrameTick& t = frameTicks_[i];
        Component* c = t.host;
        if (!c) continue;
        // One check: an enabled component whose onEnable ran and that is not being
        // destroyed has a live, active object. Anything else is looked at closely.
        if (!c->enabledCalled_ || c->destroying_) {
            if (c->destroying_ || c->object_->destroying_ || !c->object_->activeInHierarchy_) {
                t.host = nullptr;
                frameTicksDirty_ = true;
                continue;
            }
            if (!c->enabled_) continue;
        }
        try {
            t.fn();
        } catch (const std::exception& e) {
            log::error("Frame tick of {} on '{}' failed: {}", c->typeName_, c->object_->name(), e.what());
            t.host = nullptr;
            frameTicksDirty_ = true;
        } catch (...) {
            log::error("Frame tick of {} on '{}' failed", c->typeName_, c->object_->name());
            t.host = nullptr;
            frameTicksDirty_ = true;
        }
    }
}

void World::runStarts() {
    // Starts queued while this runs (by other start handlers) run in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        c->queuedStart_ = false;
        if (c->started_ || !c->enabledCalled_ || c->destroying_) continue;
        c->started_ = true;
        guarded("onStart", [&] { c->onStart(); });
        if (c->enabledCalled_ && !c->destroying_) addToTickLists(*c);
    }
    pendingStart_.clear();
}

void World::freeObject(SceneObject& root) {
    // Disable, then destroy handlers, over the whole subtree.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_)
            if (c->enabledCalled_) disableComponent(*c);
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) guarded("onDestroy", [&] { c.onDestroy(); });
        }
    }
    // Detach the root.
    if (root.parent_) {
        auto& s = root.parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), &root), s.end());
        root.parent_ = nullptr;
    } else if (root.scene_) {
        // Looked for from the end, where the roots of a scene being torn down are.
        auto& r = root.scene_->roots_;
        const auto it = std::find(r.rbegin(), r.rend(), &root);
        if (it != r.rend()) r.erase(std::next(it).base());
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            removeFromTickLists(*c);
            if (c->queuedStart_) std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    for (SceneObject* o : subtree) {
        if (o->listed_) std::erase(changedObjects_, o);
    }
    dropDyingFrameTicks();
    // Children objects that were added to the subtree during the handlers are freed too.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        (*it)->children_.clear();
        objects_.erase(*it);
    }
}

void World::flushDestroyed() {
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i].get();
        if (!c) continue;
        if (c->enabledCalled_) disableComponent(*c);
        if (c->created_) guarded("onDestroy", [&] { c->onDestroy(); });
        removeFromTickLists(*c);
        if (c->queuedStart_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        dropDyingFrameTicks();
        auto& comps = c->object_->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }), comps.end());
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        SceneObject* o = destroyQueue_[i].get();
        if (!o) continue;
        // A descendant of an object already freed in this flush is gone with it.
        freeObject(*o);
    }
    destroyQueue_.clear();
    // Scenes that finished unloading go away.
    for (auto it = scenes_.begin(); it != scenes_.end();) {
        if ((*it)->unloading_ && (*it)->roots_.empty()) {
            if (activeScene_ == it->get()) activeScene_ = nullptr;
            it = scenes_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- frame

void World::setSimulatedFrameRate(int fps) {
    simulatedFps_ = fps > 0 ? fps : 60;
    simulatedClockRunning_ = false;
}

void World::step(float realDelta) {
    simulatedClockRunning_ = false;
    frame(std::max(0.0, static_cast<double>(realDelta)), nullptr);
}

void World::stepFrame() {
    if (!simulatedClockRunning_) {
        simulatedClock_.restart(simulatedFps_, time_.unscaledTime_, time_.time_);
        simulatedClockRunning_ = true;
    }
    const double real = simulatedClock_.frameLength();
    const double clamped = std::min(real, static_cast<double>(time_.maximumDeltaTime_));
    simulatedClock_.advance(clamped / real * time_.timeScale_);
    frame(real, &simulatedClock_);
}

void World::frame(double real, const SimulatedClock* simulated) {
    inFrame_ = true;
    eachSystem("scene activation", [&](EngineSystem& s) { s.onSceneActivation(*this); });

    // Time: summed for real frames, computed from the frame number on the simulated clock.
    const double clamped = std::min(real, static_cast<double>(time_.maximumDeltaTime_));
    time_.unscaledDeltaTime_ = static_cast<float>(real);
    time_.deltaTime_ = static_cast<float>(clamped * time_.timeScale_);
    if (simulated) {
        time_.unscaledTime_ = simulated->realTime();
        time_.time_ = simulated->gameTime();
    } else {
        time_.unscaledTime_ += real;
        time_.time_ += clamped * time_.timeScale_;
    }
    ++time_.frameCount_;
    delayedCalls_.setNow(time_.time_);

    eachSystem("input", [&](EngineSystem& s) { s.onInput(*this); });

    trace("onStart");
    runStarts();

    // Fixed steps on game time.
    time_.fixedAccumulator_ += time_.deltaTime_;
    const int maxSteps = math::clampToInt(std::ceil(time_.maximumDeltaTime_ / time_.fixedDeltaTime_), 1, 1 << 20);
    int steps = 0;
    while (time_.fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime_ && steps < maxSteps) {
        time_.inFixedStep_ = true;
        time_.fixedTime_ += time_.fixedDeltaTime_;
        runTickList(TickList::FixedUpdate, "onFixedUpdate", [](Component& c) { c.onFixedUpdate(); });
        eachSystem("fixed step", [&](EngineSystem& s) { s.onFixedStep(*this, time_.fixedDeltaTime_); });
        time_.inFixedStep_ = false;
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        ++steps;
    }
    if (steps == maxSteps && time_.fixedAccumulator_ >= time_.fixedDeltaTime_) time_.fixedAccumulator_ = 0.0;

    runTickList(TickList::Update, "onUpdate", [](Component& c) { c.onUpdate(); });
    trace("delayed calls");
    delayedCalls_.run(time_.time_);
    runFrameTicks();
    eachSystem("routines", [&](EngineSystem& s) { s.onRoutines(*this); });
    eachSystem("tweens", [&](EngineSystem& s) { s.onTweens(*this); });
    eachSystem("jobs", [&](EngineSystem& s) { s.onJobs(*this); });
    eachSystem("behaviour trees", [&](EngineSystem& s) { s.onBehaviourTrees(*this); });
    runTickList(TickList::LateUpdate, "onLateUpdate", [](Component& c) { c.onLateUpdate(); });
    eachSystem("render", [&](EngineSystem& s) { s.onRender(*this); });
    eachSystem("end of frame", [&](EngineSystem& s) { s.onEndOfFrame(*this); });
    trace("destruction");
    flushDestroyed();
    inFrame_ = false;
    for (std::size_t i = 0; i < endOfFrameHooks_.size(); ++i) {
        const auto fn = endOfFrameHooks_[i].second;
        guarded("end-of-frame hook", *fn);
    }
}

void World::runFor(double seconds) {
    const double end = time_.unscaledTime_ + seconds - 1e-9;
    while (time_.unscaledTime_ < end) stepFrame();
}

int World::addEndOfFrameHook(std::function<void()> fn) {
    const int id = nextHookId_++;
    endOfFrameHooks_.emplace_back(id, std::make_shared<const std::function<void()>>(std::move(fn)));
    return id;
}

void World::removeEndOfFrameHook(int id) {
    endOfFrameHooks_.erase(std::remove_if(endOfFrameHooks_.begin(), endOfFrameHooks_.end(),
                                          [id](auto& p) { return p.first == id; }),
                           endOfFrameHooks_.end());
}

}  // namespace nh
