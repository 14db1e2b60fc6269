// The autoplayer's run. The bot works in short steps of a few frames; after every
// step it looks at what a player would see (painted digits in sight, the clown in
// sight or heard, the end screens) and handles what the screen asks for (a note to
// close, a dialog to skip). Between steps it picks the nearest useful thing it can
// reach, walks there, turns until the thing is focused and taps the interact button.
//
// What it may know: where visible objects are and what they are (the level's
// components: items and the doors they open, the fuse box, devices, candles, code
// displays and the keypad they belong to, hiding places, the way out), the texts on
// screen, the focused object's label, the inventory bar and the fuse counter.
// It never calls an operation, sets a value or moves an object.
#include "app/autoplay/Autoplayer.h"

#include "app/autoplay/BotHands.h"
#include "app/autoplay/LevelModel.h"
#include "app/autoplay/PlayerNavigator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/interactables/CanvasInteract.h"
#include "game/interactables/CodeNumber.h"
#include "game/interactables/Door.h"
#include "game/interactables/ElectricObject.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/interactables/KeyPadController.h"
#include "game/inventory/InventoryManager.h"
#include "game/player/PlayerInteract.h"
#include "game/player/UIManager.h"
#include "game/screens/CanvasDialog.h"
#include "game/screens/CanvasPaper.h"
#include "game/screens/DoneMissionCanvas.h"
#include "game/screens/EndGameCanvas.h"
#include "game/story/SpawnClown.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace nh::autoplay {

namespace {

constexpr float kPixelsPerDegree = 5.f;  // at the default look speed; corrected as it turns
// Beyond this distance observe does not count the clown as seen, though he may still be heard.
constexpr float kSightRange = 14.f;

// Heading on the floor plane: 0 degrees along +z and 90 along +x. walkPath builds its forward
// vector from the same convention, so the two must change together.
float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
// The clamp keeps rounding just past 1 from turning asin into NaN. The vector must not be zero, as
// it has no direction to normalize.
float pitchOf(glm::vec3 d) { return glm::degrees(std::asin(std::clamp(glm::normalize(d).y, -1.f, 1.f))); }
// Brings a difference of headings to the shorter turn: from 170 to -170 the plain difference is
// -340, which becomes 20.
float wrap(float deg) {
    while (deg > 180.f) deg -= 360.f;
    while (deg < -180.f) deg += 360.f;
    return deg;
}
// Distance on the floor plane, so a height difference between feet and a navigation point does not
// count.
float flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
float pathLength(const std::vector<glm::vec3>& p) {
    float l = 0.f;
    // Fewer than two points give length 0, as there is no segment to add.
    for (std::size_t i = 1; i < p.size(); ++i) l += glm::distance(p[i - 1], p[i]);
    return l;
}

// How a walk ended. walkTo deals with DoorAhead and Blocked itself by planning again, and hands
// the other results to its caller at once.
enum class Walked { Arrived, Danger, Blocked, Caught, DoorAhead, Over };

}  // namespace

// State and moves of a single run. The world advances through step, which also refreshes what the
// bot has seen; planning then works from that knowledge and the latest LevelModel, and the moves
// call step again as they go. Pointers to doors, targets and digits point into model_, so they
// must not be kept past the next read in run.
class Autoplayer::Game {
public:
    Game(Autoplayer& bot, const AutoplayOptions& options) : bot_(bot), options_(options) {}
    AutoplayResult run();

private:
    bool throughMenu(std::string& why);
    Button* shownButton(const std::string& label) const;

    // ---- time and what the player sees
    bool step(int frames);  // false once the game is over (either way)
    void observe();
    void handleScreens();
    bool missionShown() const;
    bool endScreenShown() const;
    // With the clown switched off this stays false whatever was seen, so no walk is broken off for
    // him.
    bool danger() const { return options_.clown && dangerSeen_; }
    void record(std::string what, std::string object = {}, std::string detail = {}, std::vector<glm::vec2> path = {});

    SceneObject* player() const { return world_->findObjectWithTag("Player"); }
    glm::vec3 feet() const;
    Camera* camera() const;
    glm::vec3 eye() const;
    SceneObject* focused() const;
    std::string focusLabel() const;

    // ---- the player's moves
    bool aimAt(const glm::vec3& point, float toleranceDeg = 1.2f);
    void turnTowards(const glm::vec3& point);
    // doorAhead is written just before DoorAhead is returned and is left alone for the other
    // results.
    Walked walkPath(const std::vector<glm::vec3>& corners, bool interruptible, const DoorInfo** doorAhead);
    Walked walkTo(const glm::vec3& goal, bool interruptible, std::string* why);
    bool openDoor(const DoorInfo& door);
    bool useTarget(const UseTarget& target, std::string* why);
    bool typeCode(SceneObject& keypad);
    bool lookAtDigit(const CodeDigit& digit);
    void evade();
    bool hideIn(const HidingSpot& spot);

    // ---- planning
    bool powered() const;
    void rebuildAroundOpenDoors();
    std::uint64_t signature() const;
    bool doorPassable(const DoorInfo& d) const;
    std::optional<std::vector<glm::vec3>> route(const glm::vec3& to, const DoorInfo** blockedBy = nullptr) const;
    std::vector<glm::vec3> standPoints(const glm::vec3& aim, const SceneObject* target) const;
    bool lineOfSight(const glm::vec3& from, const glm::vec3& to, const SceneObject* target) const;
    std::optional<std::string> codeOf(const SceneObject* keypad) const;
    std::string whyStuck() const;

    Autoplayer& bot_;
    const AutoplayOptions& options_;
    // Declared before nav_ and hands_, which are built on this world: members are destroyed in
    // reverse order, so the world goes after them.
    std::unique_ptr<World> world_;
    std::unique_ptr<PlayerNavigator> nav_;
    std::unique_ptr<BotHands> hands_;
    LevelModel model_;
    std::string levelScene_;
    // Used when no floor is found under the player at the start; otherwise run measures it.
    float eyeHeight_ = 1.6f;
    mutable float floorY_ = 0.f;  // the floor the player stands on, where stand points are looked for
    float reach_ = 2.f;
    float pixelsPerDegree_ = kPixelsPerDegree;

    // Fingerprint of the door states the navigation was last built around. It starts at 0 while a
    // fresh key starts at 1, so the first pass with the doors at rest builds.
    std::uint64_t openDoors_ = 0;
    // A clock that ticks when the signature of the level changes. Failures are stamped with it,
    // and a stamp equal to the current value means that trying again is pointless for now.
    int progress_ = 0;
    std::uint64_t lastSignature_ = 0;
    // What the bot remembers about a target. Targets are rebuilt on each pass of run, so this is
    // kept apart and keyed by the scene object.
    struct Memory {
        int uses = 0;
        int atProgress = -1;       // progress at the last use
        int unreachableAt = -1;    // progress when it was last found out of reach
        // Tells a device tried without power, which deserves a second try, from one that was used
        // with the power on.
        bool poweredAtUse = false;
        std::string why;
    };
    std::map<const SceneObject*, Memory> memory_;
    // Progress at the time a door would not open; doorPassable keeps routes away from it until the
    // progress moves on.
    std::map<const SceneObject*, int> doorFailedAt_;
    std::map<std::pair<const SceneObject*, int>, int> knownDigits_;  // (keypad, order) -> digit
    // Displays the bot has set out for once, whether or not the digit was read, so it does not
    // return to the same one forever.
    std::set<const game::CodeNumber*> lookedAt_;

    bool dangerSeen_ = false;
    // Keeps the last noticed position after the clown is out of sight; evade measures from it.
    glm::vec3 clownAt_{0.f};
    // The end screen's state at the last look, so a screen that stays up for many steps counts as
    // one catch.
    bool endShown_ = false;
    bool hiding_ = false;
    int catches_ = 0;
    bool over_ = false;
};

// ---------------------------------------------------------------- the run

AutoplayResult Autoplayer::Game::run() {
    AutoplayResult result;
    game::ResetAllStatics();
    if (options_.menu.empty()) game::StaticIndexOfJollock::modeGame = options_.mode;  // what the mode screen would have stored
    // The order matters: the world is made current and seeded before a scene loads, so random
    // draws made during loading follow the seed too.
    world_ = std::make_unique<World>();
    World& w = *world_;
    w.makeCurrent();
    w.setSimulatedFrameRate(60);
    w.random().setSeed(options_.seed);
    w.system<Input>().scripted();
    auto& loader = content::SceneLoader::of(w);
    loader.setRegistry(bot_.registry_);
    const std::string& name = options_.menu.empty() ? options_.scene : options_.menu;
    bool loaded = false;
    // A name from the scene list wins; otherwise one ending in .yaml is loaded as a file. A bare
    // ".yaml" is too short and fails as not loaded.
    if (loader.sceneList().find(name))
        loaded = loader.loadScene(name);
    else if (name.size() > 5 && name.substr(name.size() - 5) == ".yaml")
        loaded = loader.loadSceneFile(name);
    if (!loaded) {
        for (auto& e : loader.lastErrors()) bot_.err_ << e.toString() << "\n";
        result.reason = "scene '" + name + "' could not be loaded";
        return result;
    }
    hands_ = std::make_unique<BotHands>(w);
    // Recording starts before the menu is played, so the taps that choose the mode and start the
    // game are part of the scenario.
    if (options_.inputs) {
        options_.inputs->lastFrame = w.time().frameCount();
        hands_->recordTo(options_.inputs);
    }
    if (!options_.menu.empty() && !throughMenu(result.reason)) return result;
    // Through the menu this is the level it led to, not the menu. step compares against it to
    // notice that the game has gone elsewhere.
    levelScene_ = w.activeScene() ? w.activeScene()->name() : name;
    // Done ahead of the frames below, so the spawners are already off when the level starts to
    // run.
    if (!options_.clown)
        for (auto* s : w.findAll<game::SpawnClown>(true)) s->setEnabled(false);
    w.runFrames(3);
    if (!player()) {
        result.reason = "the scene has no object tagged \"Player\"";
        return result;
    }
    nav_ = std::make_unique<PlayerNavigator>(w);
    if (!nav_->build(LayerMask::of({0}))) {
        result.reason = "nothing to walk on for the player";
        return result;
    }
    if (auto* pi = player()->getComponent<game::PlayerInteract>()) reach_ = pi->lengthRaycastCamera;
    // Measured from the navigation's floor and not from the capsule, because standPoints adds this
    // height to points on that floor.
    if (auto standing = nav_->nearest(player()->transform().position(), 1.f)) eyeHeight_ = eye().y - standing->y;
    model_ = LevelModel::read(w);
    record("start", levelScene_, fmt::format("mode {}, seed {}, clown {}", options_.mode, options_.seed, options_.clown ? "on" : "off"));

    std::string reason;
    // One pass looks, updates the model and then does at most one thing: go for the exit, look at
    // a digit or use a target. Starting over after each action matters because it may have opened
    // a door, given an item or brought the clown.
    while (!over_) {
        // Tested between actions, so a walk under way is finished first and the run can end a
        // little past the limit.
        if (w.time().time() > options_.timeLimit) {
            reason = fmt::format("out of time after {:.0f} s: {}", w.time().time(), whyStuck());
            break;
        }
        if (!step(2)) break;
        // Danger comes before planning; evade moves the player, so the pass ends there and the
        // model is read afresh afterwards.
        if (danger() && !hiding_) {
            evade();
            continue;
        }
        // Replaces the whole model, which ends the life of pointers taken from the old one; digit
        // and best below are chosen anew from this one.
        model_ = LevelModel::read(w);
        rebuildAroundOpenDoors();
        // The first pass normally differs from the initial 0 and moves progress to 1; after that
        // it moves when something in the level has changed.
        if (const auto s = signature(); s != lastSignature_) {
            lastSignature_ = s;
            ++progress_;
        }

        // The way out first, as soon as it can be reached; with `useEverything` only once
        // the things in reach that need no item have each been used (someone to speak to).
        bool unseen = false;
        for (auto& t : model_.targets) {
            if (!options_.useEverything) break;
            const Memory& m = memory_[t.object];
            if (t.kind == TargetKind::Use && t.needsItem < 0 && m.uses == 0 && m.unreachableAt != progress_ &&
                t.object->activeInHierarchy())
                unseen = true;
        }
        if (model_.exit && !unseen) {
            // The exit may lie off the walkable floor, so a point up to 1.5 away is taken. Without
            // a route through passable doors the bot falls through to the other tasks, which may
            // open one.
            if (auto goal = nav_->nearest(*model_.exit, 1.5f); goal && route(*goal)) {
                std::string why;
                const Walked r = walkTo(*goal, true, &why);
                if (r == Walked::Arrived) {
                    hands_->stick({0, 0});
                    record("exit", "", "at the way out");
                    // Waits up to 480 frames, eight seconds at 60 a second, for the mission
                    // screen. The counter rises in the loop body, and step ends the wait early
                    // when the game is over.
                    for (int i = 0; i < 60 * 8 && !missionShown() && step(6);) i += 6;
                }
                continue;
            }
        }
        // The code digits in sight of a place we can stand.
        const CodeDigit* digit = nullptr;
        float digitCost = 1e9f;
        for (auto& d : model_.digits) {
            // Skips a digit that shows no value now, one already read, and one the bot has already
            // set out for.
            if (!d.painted() || knownDigits_.count({d.keypad, d.order}) || lookedAt_.count(d.display.get())) continue;
            if (auto at = nav_->nearest(d.position() + d.facing() * 1.6f, 1.2f))
                if (auto p = route(*at); p && pathLength(*p) < digitCost) {
                    digitCost = pathLength(*p);
                    digit = &d;
                }
        }
        // The nearest useful thing in reach.
        const UseTarget* best = nullptr;
        float bestCost = 1e9f;
        const int held = game::InventoryManager::CurrentItemOrNone();
        auto* fuses = game::InventoryController_Fuse::FindInScene(w);
        for (auto& t : model_.targets) {
            // The first sight of a target creates an entry with no uses and stamps of -1, which
            // match no progress value.
            Memory& m = memory_[t.object];
            // Devices are tried again once something has changed (the power may be on);
            // most things are used once.
            if (m.unreachableAt == progress_) continue;
            // The fuse box takes a fuse whenever one is held; a device is tried again once
            // the power has come (the fuse box's lamps show it); a keypad after a change.
            if (m.uses > 0 && t.kind == TargetKind::Device && (m.poweredAtUse || !powered())) continue;
            // A keypad gets another try after the level has changed, and three uses at most, so a
            // code that does not work cannot hold the run forever.
            if (m.uses > 0 && t.kind == TargetKind::Keypad && (m.atProgress == progress_ || m.uses >= 3)) continue;
            if (m.uses > 0 && t.kind != TargetKind::FuseBox && t.kind != TargetKind::Device && t.kind != TargetKind::Keypad)
                continue;
            // A negative needsItem means that nothing is needed; otherwise exactly that item must
            // be in hand.
            if (t.needsItem >= 0 && held != t.needsItem) continue;
            if (t.kind == TargetKind::FuseBox && (!fuses || fuses->inventoryFuses == 0)) continue;
            // codeOf gives a value once the digits for this keypad have been read, so the keypad
            // is not opened with half a code.
            if (t.kind == TargetKind::Keypad && !codeOf(t.object)) continue;
            if (t.kind == TargetKind::Device)
                if (auto* e = t.object->getComponent<game::ElectricObject>(); e && e->isOn) continue;
            bool reachable = false;
            // The points come ordered mainly by straight distance, and the first with a route
            // stands for the target. Targets are then compared by path length, so one behind a
            // wall counts with its detour.
            for (const glm::vec3& at : standPoints(t.aimPoint, t.object)) {
                auto p = route(at);
                if (!p) continue;
                reachable = true;
                if (pathLength(*p) < bestCost) {
                    bestCost = pathLength(*p);
                    best = &t;
                }
                break;  // the nearest stand point that can be reached
            }
            // Stamped so the costly search around this thing is not repeated until the progress
            // moves on; the reason is kept for whyStuck.
            if (!reachable) {
                m.unreachableAt = progress_;
                m.why = "cannot reach " + t.object->path();
            }
        }
        // The shorter path wins, and on equal cost the target goes first. A digit also gets its
        // turn when there is no target at all.
        if (digit && (!best || digitCost < bestCost)) {
            lookAtDigit(*digit);
            continue;
        }
        if (!best) {
            // Nothing left to do now: wait a little (a dialog, a door still moving), then give up.
            bool changed = false;
            // Up to 240 frames, four seconds, in steps of ten. The signature reads doors, items
            // and power live, so a change shows without reading the model again.
            for (int i = 0; i < 60 * 4 && !over_; i += 10) {
                if (!step(10)) break;
                if (signature() != lastSignature_) {
                    changed = true;
                    break;
                }
            }
            if (changed || over_) continue;
            reason = whyStuck();
            break;
        }
        std::string why;
        Memory& m = memory_[best->object];
        // A false result with a reason puts the target aside until the progress changes. An
        // interrupted walk returns true and leaves the target open for another try.
        if (!useTarget(*best, &why) && !why.empty()) {
            m.unreachableAt = progress_;
            m.why = why;
        }
    }
    hands_->stick({0, 0});
    if (options_.inputs) options_.inputs->finish(w);
    result.time = w.time().time();
    result.scene = w.activeScene() ? w.activeScene()->name() : "";
    result.catches = catches_;
    // Taken before the closing record, so "start" is counted but "done" or "give up" is not.
    result.actions = int(bot_.log_.lines().size());
    for (auto* m : w.findAll<game::DoneMissionCanvas>())
        if (m->canvas.get() && m->canvas.get()->isShown()) result.missionScreen = m->canvas.get()->object().path();
    // The mission screen decides the outcome, not the way the loop was left: leaving the level
    // also sets over_.
    if (missionShown()) {
        record("done", "", "the mission-complete screen shows");
        result.status = AutoplayResult::kFinished;
    } else {
        // No reason yet means that the game ended the loop; a different active scene then tells
        // that the player was sent back.
        if (reason.empty()) reason = w.activeScene() && w.activeScene()->name() != levelScene_
                                         ? "caught on the last life: back at '" + w.activeScene()->name() + "'"
                                         : "the level did not end";
        record("give up", "", reason);
        result.status = AutoplayResult::kUnfinished;
        result.reason = reason;
    }
    return result;
}

// The menu: the mode's button, Play (as labelled, in any case), and a skip of any dialog until a level shows.
Button* Autoplayer::Game::shownButton(const std::string& label) const {
    // Takes the first button that is usable, visible and carries a matching Text on the same
    // object. The casts are needed because tolower is undefined for negative char values.
    for (auto* b : world_->findAll<Button>())
        if (b->isInteractable() && BotHands::shows(&b->object()))
            if (auto* t = b->object().getComponent<Text>();
                t && std::equal(t->text().begin(), t->text().end(), label.begin(), label.end(),
                                [](char a, char c) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)c); }))
                return b;
    return nullptr;
}

bool Autoplayer::Game::throughMenu(std::string& why) {
    World& w = *world_;
    // The index is the mode number, so the order must stay as it is and the words must match the
    // menu's labels, in any case.
    static const char* const kModes[] = {"Ghost", "Baby", "Adult", "Nightmare"};
    w.runFrames(3);
    Button* mode = shownButton(kModes[std::clamp(options_.mode, 0, 3)]);
    Button* play = shownButton("Play");
    if (!mode || !play) {
        why = fmt::format("the menu '{}' shows no {} or Play button", options_.menu, kModes[std::clamp(options_.mode, 0, 3)]);
        return false;
    }
    record("tap", mode->object().path(), "mode");
    hands_->tap(mode->object());
    w.runFrames(3);
    record("tap", play->object().path(), "play");
    hands_->tap(play->object());
    const std::string menuScene = w.activeScene() ? w.activeScene()->name() : "";
    // 3600 frames in steps of three, which is one minute at 60 frames a second.
    for (int i = 0; i < 60 * 60; i += 3) {
        w.runFrames(3);
        const std::string at = w.activeScene() ? w.activeScene()->name() : "";
        // The level counts as reached when the scene has changed and holds a player, so a scene
        // without one in between is waited through.
        if (at != menuScene && player()) return true;
        for (auto* d : w.findAll<game::CanvasDialog>()) {
            if (d->ending()) continue;
            Button* skip = d->SkipButton.get();
            if (!skip || !BotHands::shows(&skip->object())) continue;
            record("tap", skip->object().path(), "dialog");
            hands_->tap(skip->object());
            w.runFrames(3);
            // One dialog per pass: frames have run since the list was made, so it is fetched again
            // before the next tap.
            break;
        }
    }
    why = "the menu did not load a level within a minute";
    return false;
}

// ---------------------------------------------------------------- seeing

bool Autoplayer::Game::step(int frames) {
    // Frames run one by one with the end tested after each, so a mission screen or a change of
    // scene stops the step at once instead of after the full count.
    for (int i = 0; i < frames && !over_; ++i) {
        world_->stepFrame();
        if (missionShown()) over_ = true;
        if (!world_->activeScene() || (world_->activeScene()->name() != levelScene_ && !world_->findObjectWithTag("Player")))
            over_ = true;
    }
    // Returns before observe, because the player may be gone and the eye position needs one.
    if (over_) return false;
    observe();
    handleScreens();
    return !over_;
}

void Autoplayer::Game::record(std::string what, std::string object, std::string detail, std::vector<glm::vec2> path) {
    // Usable before a player exists, as with the menu taps: the position is then the origin.
    ActionLine l{std::move(what), std::move(object), player() ? feet() : glm::vec3(0.f),
                 world_ ? world_->time().time() : 0.0, std::move(detail), std::move(path)};
    bot_.log_.add(std::move(l));
}

glm::vec3 Autoplayer::Game::feet() const {
    SceneObject* p = player();
    glm::vec3 at = p->transform().position();
    // The transform sits at the middle of the capsule. With a height of 1.8, a scale of 1 and y at
    // 0.9 the feet come out at 0.
    if (auto* cc = p->getComponent<CharacterController>()) at.y -= cc->height * 0.5f * p->transform().lossyScale().y;
    return at;
}

Camera* Autoplayer::Game::camera() const {
    SceneObject* p = player();
    return p ? p->getComponentInChildren<Camera>() : nullptr;
}

glm::vec3 Autoplayer::Game::eye() const {
    Camera* c = camera();
    return c ? c->transform().position() : player()->transform().position();
}

SceneObject* Autoplayer::Game::focused() const {
    auto* pi = player() ? player()->getComponent<game::PlayerInteract>() : nullptr;
    return pi ? pi->interactObject.value().get() : nullptr;
}

std::string Autoplayer::Game::focusLabel() const {
    auto* ui = world_->findFirst<game::UIManager>();
    // An empty label matches no named object, so callers take a missing UI as "not focused".
    if (!ui || !ui->nameObjectText) return "";
    return BotHands::textOf(&ui->nameObjectText->object());
}

bool Autoplayer::Game::lineOfSight(const glm::vec3& from, const glm::vec3& to, const SceneObject* target) const {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Too short to give the ray a direction, and nothing fits in between, so the sight counts as
    // free.
    if (length < 1e-3f) return true;
    RaycastHit hit;
    LayerMask mask = LayerMask::everything();
    mask.bits &= ~(1u << 9);  // not the player's own capsule
    if (!Physics::Raycast(from, d / length, hit, length, mask, QueryTriggers::Ignore)) return true;
    // The thing itself, a part of it, or what it is painted on.
    if (target && hit.object &&
        (hit.object == target || hit.object->isDescendantOf(*target) || target->isDescendantOf(*hit.object)))
        return true;
    // The aimed point may lie on a surface, so a hit in the last 0.08 still counts: for a point
    // 2.00 away a hit at 1.93 passes and one at 1.90 blocks.
    return hit.distance >= length - 0.08f;
}

void Autoplayer::Game::observe() {
    World& w = *world_;
    const glm::vec3 e = eye();
    const glm::vec3 forward = camera() ? camera()->transform().forward() : glm::vec3(0, 0, 1);
    // Painted digits in sight, read from the front.
    for (auto& d : model_.digits) {
        if (knownDigits_.count({d.keypad, d.order})) continue;
        const auto value = d.painted();
        if (!value) continue;  // also when the display is gone
        const glm::vec3 at = d.position();
        const glm::vec3 to = at - e;
        // The digit must be within 7, seen from its front side and no more than 60 degrees off the
        // view's centre, where the dot product is 0.5. The ray test comes last as the costly one.
        if (glm::length(to) > 7.f || glm::dot(d.facing(), -to) <= 0.f || glm::dot(glm::normalize(to), forward) < 0.5f) continue;
        if (!lineOfSight(e, at, &d.display->object())) continue;
        // Stored by keypad and place, which is how codeOf puts the code together; the place counts
        // from 0 and is shown from 1 in the record.
        knownDigits_[{d.keypad, d.order}] = *value;
        record("read", d.display->object().path(), fmt::format("digit {} (place {} of the code)", *value, d.order + 1));
    }
    // The clown: seen ahead, or heard.
    bool seen = false;
    for (auto& ref : model_.clowns) {
        SceneObject* c = ref.get();
        if (!c || !c->activeInHierarchy()) continue;
        const glm::vec3 at = c->transform().position();
        const float dist = glm::distance(at, e);
        // Seen within about 78 degrees of straight ahead, or in any direction when closer than 3,
        // and in both cases with a free line of sight.
        bool sees = dist < kSightRange && (glm::dot(glm::normalize(at - e), forward) > 0.2f || dist < 3.f) &&
                    lineOfSight(e, at, c);
        bool hears = false;
        // Hearing needs no line of sight. With a maxDistance of 20 a playing source is heard
        // closer than 12.
        if (auto* src = c->getComponent<AudioSource>(); src && src->isPlaying()) hears = dist < src->maxDistance * 0.6f;
        if (sees || hears) {
            // Recorded when the danger begins, not again on later steps while it lasts.
            if (!dangerSeen_) record(sees ? "see clown" : "hear clown", c->path(), fmt::format("{:.1f} m away", dist));
            seen = true;
            // With several clowns noticed, the last one in the list gives the position that evade
            // runs from.
            clownAt_ = at;
        }
    }
    dangerSeen_ = seen;
    // Caught: the end screen comes up.
    const bool end = endScreenShown();
    // Counts the moment the screen appears. Clearing hiding_ here also ends the waiting loop in
    // hideIn.
    if (end && !endShown_) {
        ++catches_;
        hiding_ = false;
        hands_->stick({0, 0});
        record("caught", "", fmt::format("catch {}", catches_));
    }
    endShown_ = end;
    (void)w;
}

bool Autoplayer::Game::missionShown() const {
    for (auto* m : world_->findAll<game::DoneMissionCanvas>()) {
        Canvas* c = m->canvas.get();
        CanvasGroup* g = m->canvasGroup.get();
        // Waits for the fade to be nearly complete; a canvas without a group counts as soon as it
        // is shown.
        if (c && c->isShown() && (!g || g->alpha() > 0.95f)) return true;
    }
    return false;
}

bool Autoplayer::Game::endScreenShown() const {
    for (auto* m : world_->findAll<game::EndGameCanvas>()) {
        Canvas* c = m->canvasEndgame.get();
        CanvasGroup* g = m->canvasGroup.get();
        // Half faded in is enough here, so the walk under way stops early; unlike the mission
        // screen, a group is required.
        if (c && c->isShown() && g && g->alpha() > 0.5f) return true;
    }
    return false;
}

void Autoplayer::Game::handleScreens() {
    // A dialog over the level: skip it (or go to its next sentence).
    for (auto* d : world_->findAll<game::CanvasDialog>()) {
        if (d->ending()) continue;
        Button* skip = d->SkipButton.get();
        Button* next = d->nextBtn.get();
        // Skip is preferred as it ends the dialog; Next is used when Skip is absent or not
        // visible.
        Button* b = skip && BotHands::shows(&skip->object()) ? skip : next && BotHands::shows(&next->object()) ? next : nullptr;
        if (!b) continue;
        record("tap", b->object().path(), "dialog");
        hands_->tap(b->object());
        // Runs frames directly, because step would call back into this function. Returning after
        // one screen leaves the next to the following step.
        world_->runFrames(3);
        return;
    }
    // A note: read, then closed.
    for (auto* p : world_->findAll<game::CanvasPaper>()) {
        Button* close = p->closeButton.get();
        if (!close || !BotHands::shows(&close->object())) continue;
        std::string text = p->textMessage ? p->textMessage->text() : "";
        record("read", p->object().path(), text.substr(0, 60));
        hands_->tap(close->object());
        world_->runFrames(3);
        return;
    }
}

// ---------------------------------------------------------------- moving

bool Autoplayer::Game::aimAt(const glm::vec3& point, float tolerance) {
    // Each round measures the error, drags by it and lets four frames pass. Eight rounds leave
    // room for learning the look speed on the way.
    for (int i = 0; i < 8; ++i) {
        Camera* cam = camera();
        if (!cam) return false;
        const glm::vec3 f = cam->transform().forward();
        const glm::vec3 want = point - cam->transform().position();
        const float dyaw = wrap(yawOf(want) - yawOf(f));
        const float dpitch = pitchOf(want) - pitchOf(f);
        if (std::abs(dyaw) < tolerance && std::abs(dpitch) < tolerance) return true;
        hands_->drag({dyaw * pixelsPerDegree_, dpitch * pixelsPerDegree_});
        if (!step(4)) return false;
        // Learn how far a pixel turns (the look speed is the player's own setting).
        const glm::vec3 f2 = camera()->transform().forward();
        const float turned = wrap(yawOf(f2) - yawOf(f));
        // Learns from large turns in the wanted direction, where noise matters little. Wanting 40
        // degrees at 5 pixels each drags 200 pixels; if that turned 20, the new value is 10. The
        // clamp keeps one odd reading from spoiling later drags.
        if (std::abs(dyaw) > 10.f && std::abs(turned) > 1.f && (turned > 0) == (dyaw > 0))
            pixelsPerDegree_ = std::clamp(pixelsPerDegree_ * dyaw / turned, 0.5f, 50.f);
    }
    return false;
}

void Autoplayer::Game::turnTowards(const glm::vec3& point) {
    Camera* cam = camera();
    if (!cam) return;
    const glm::vec3 f = cam->transform().forward();
    const float dyaw = wrap(yawOf(point - cam->transform().position()) - yawOf(f));
    const float dpitch = -pitchOf(f);  // level the view while walking
    // Small errors are left alone so the view does not jitter. Walking stays correct meanwhile, as
    // the stick is worked out from the player's real heading.
    if (std::abs(dyaw) > 25.f || std::abs(dpitch) > 15.f) hands_->drag({dyaw * pixelsPerDegree_, dpitch * pixelsPerDegree_});
}

Walked Autoplayer::Game::walkPath(const std::vector<glm::vec3>& corners, bool interruptible,
                                                    const DoorInfo** doorAhead) {
    // Corner 0 is where the path starts, so the first one to walk to is number 1.
    std::size_t next = 1;
    glm::vec3 checkAt = feet();
    double checkTime = world_->time().time();
    int stuck = 0;
    int sinceTurn = 0;
    bool waiting = false;
    // A walk that takes far longer than the path needs has gone wrong.
    const double giveUpAt = world_->time().time() + 4.0 + 2.0 * pathLength(corners);
    while (true) {
        if (over_) return Walked::Over;
        // The allowance is 4 s plus 2 s per unit of path, so a walk of 10 units is dropped after
        // 24 s.
        if (world_->time().time() > giveUpAt) {
            hands_->stick({0, 0});
            return Walked::Blocked;
        }
        // The stick is released on the ways out of this loop; otherwise the player would keep
        // walking while the caller plans.
        if (endShown_) {
            hands_->stick({0, 0});
            return Walked::Caught;
        }
        if (interruptible && danger()) {
            hands_->stick({0, 0});
            return Walked::Danger;
        }
        // Corners on the way count as reached within 0.3 and the last within 0.15, so turns are
        // rounded but the end is met closely. Several may be passed at once.
        const glm::vec3 at = feet();
        while (next < corners.size() && flat(at, corners[next]) < (next + 1 == corners.size() ? 0.15f : 0.3f)) ++next;
        if (next >= corners.size()) {
            hands_->stick({0, 0});
            return Walked::Arrived;
        }
        const glm::vec3 target = corners[next];
        // Past the corner a little: a corner may lie right on a doorway.
        const glm::vec3 beyond = target + (glm::length(target - at) > 1e-3f ? glm::normalize(target - at) * 0.6f : glm::vec3(0.f));
        for (const DoorInfo* d : model_.doorsCrossing(at, beyond)) {
            if (d->door->isOpen && !d->door->busy()) continue;
            // Where the path meets the panel.
            const glm::vec2 mid = (d->a + d->b) * 0.5f;
            // A door farther than this from its panel's middle is left for a later pass, so the
            // bot first walks up to it.
            if (glm::distance(glm::vec2(at.x, at.z), mid) >= 1.6f) continue;
            if (d->door->busy()) {
                // Still swinging: wait for it.
                hands_->stick({0, 0});
                waiting = true;
                break;
            }
            {
                // Opening is left to walkTo, since the path has to be planned again once the panel
                // stands open.
                hands_->stick({0, 0});
                *doorAhead = d;
                return Walked::DoorAhead;
            }
        }
        if (waiting) {
            // The flag carries the wait out of the door loop; after six frames the doors are
            // looked at again.
            waiting = false;
            if (!step(6)) return Walked::Over;
            continue;
        }
        // The stick in the player's own frame.
        const float yaw = glm::radians(yawOf(player()->transform().forward()));
        const glm::vec2 d = glm::normalize(glm::vec2(target.x - at.x, target.z - at.z));
        const glm::vec2 fwd(std::sin(yaw), std::cos(yaw)), right(std::cos(yaw), -std::sin(yaw));
        // Splits the direction into right and forward parts. Facing +x, a target towards -z gives
        // (1, 0), a pure step to the right.
        hands_->stick({glm::dot(d, right), glm::dot(d, fwd)});
        // The view is corrected on every sixth pass, about 12 frames apart, so one drag has taken
        // effect before the next is measured.
        if (++sinceTurn >= 6) {
            sinceTurn = 0;
            turnTowards(target + glm::vec3(0, eyeHeight_, 0));
        }
        if (!step(2)) return Walked::Over;
        // Once a second the distance made is checked; under 0.2 counts as not moving.
        if (world_->time().time() - checkTime > 1.0) {
            if (flat(feet(), checkAt) < 0.2f) {
                // Against a wall or a table just short of the end: near enough.
                if (flat(feet(), corners.back()) < 0.45f) {
                    hands_->stick({0, 0});
                    return Walked::Arrived;
                }
                // The first such second sidesteps right and the second left, both slightly
                // backwards; the third in a row gives up. Real movement in between resets the
                // count.
                if (++stuck >= 3) {
                    hands_->stick({0, 0});
                    return Walked::Blocked;
                }
                // Sidestep a little and go on.
                hands_->stick({stuck % 2 ? 1.f : -1.f, -0.3f});
                step(12);
            } else {
                stuck = 0;
            }
            checkAt = feet();
            checkTime = world_->time().time();
        }
    }
}

Walked Autoplayer::Game::walkTo(const glm::vec3& goal, bool interruptible, std::string* why) {
    // Each attempt plans from where the player now stands, so an opened door or a sidestep leads
    // to a new path. Eight attempts bound the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DoorInfo* blocked = nullptr;
        auto path = route(goal, &blocked);
        if (!path) {
            // A door is named when a path exists but crosses one the bot cannot pass; otherwise
            // the navigation has no path at all.
            if (why) *why = blocked ? "the door " + blocked->object->path() + " never opens"
                                    : fmt::format("cannot reach ({:.2f}, {:.2f})", goal.x, goal.z);
            return Walked::Blocked;
        }
        std::vector<glm::vec2> corners;
        for (auto& c : *path) corners.push_back({c.x, c.z});
        record("walk", "", fmt::format("to ({:.2f}, {:.2f}), {:.1f} m", goal.x, goal.z, pathLength(*path)), std::move(corners));
        const DoorInfo* door = nullptr;
        const Walked r = walkPath(*path, interruptible, &door);
        if (r == Walked::DoorAhead) {
            // Stamping a door that stays shut makes the next route refuse it, so the following
            // attempt fails with that door as the reason instead of walking up to it again.
            if (!openDoor(*door)) doorFailedAt_[door->object] = progress_;
            continue;
        }
        if (r == Walked::Blocked) {
            const std::string stuck = fmt::format("stuck at ({:.2f}, {:.2f}) on the way to ({:.2f}, {:.2f})", feet().x,
                                                  feet().z, goal.x, goal.z);
            if (why) *why = stuck;
            record("stuck", "", stuck);
            continue;
        }
        return r;
    }
    return Walked::Blocked;
}

bool Autoplayer::Game::openDoor(const DoorInfo& d) {
    if (d.door->isOpen) return true;
    const std::string name = d.object->name();
    // The label on screen must equal the object's name before anything is tapped, as the button
    // acts on what is focused. If not, the bot goes a little closer and aims once more.
    if (!aimAt(d.aimPoint) || focusLabel() != name) {
        // Closer, straight at the panel.
        hands_->stick({0, 0.6f});
        step(10);
        hands_->stick({0, 0});
        aimAt(d.aimPoint);
    }
    if (focusLabel() != name) {
        record("stuck", d.object->path(), "cannot focus the door, focused: '" + focusLabel() + "'");
        return false;
    }
    auto* ui = world_->findFirst<game::UIManager>();
    if (!ui || !ui->interactButton) return false;
    record("tap", ui->interactButton->object().path(), "open " + d.object->path());
    hands_->tap(ui->interactButton->object());
    step(3);
    // Gives a swinging door up to 180 frames, three seconds, then six more before its state is
    // judged.
    for (int i = 0; i < 60 * 3 && d.door->busy(); i += 6) step(6);
    step(6);
    if (!d.door->isOpen) record("locked", d.object->path(), "it does not open");
    return d.door->isOpen;
}

bool Autoplayer::Game::useTarget(const UseTarget& t, std::string* why) {
    Memory& m = memory_[t.object];
    const std::string name = t.object->name();
    // At most three points come back; a failure at one leaves its reason in why and moves on to
    // the next.
    for (const glm::vec3& at : standPoints(t.aimPoint, t.object)) {
        std::string whyNot;
        const Walked r = walkTo(at, true, &whyNot);
        // True here means that the target is not to blame. Its use count stays as it was, so run
        // may choose it again after the interruption.
        if (r == Walked::Danger || r == Walked::Caught || r == Walked::Over) return true;
        if (r != Walked::Arrived) {
            if (why) *why = whyNot + " (for " + t.object->path() + ")";
            continue;
        }
        // The thing may have gone while the bot was walking, which leaves nothing to do.
        if (!t.object->activeInHierarchy()) return true;
        aimAt(t.aimPoint);
        step(2);
        if (focusLabel() != name) {
            if (why) *why = "cannot focus " + t.object->path() + " (focused: '" + focusLabel() + "')";
            continue;
        }
        auto* ui = world_->findFirst<game::UIManager>();
        if (!ui || !ui->interactButton || !BotHands::shows(&ui->interactButton->object())) {
            if (why) *why = "no interact button for " + t.object->path();
            continue;
        }
        record("use", t.object->path());
        hands_->tap(ui->interactButton->object());
        ++m.uses;
        m.atProgress = progress_;
        // Taken right after the tap and before frames run, so it tells whether the power was on
        // when the device was tried.
        m.poweredAtUse = powered();
        step(4);
        if (t.kind == TargetKind::Keypad) typeCode(*t.object);
        return true;
    }
    if (why && why->empty()) *why = "cannot reach " + t.object->path();
    return false;
}

bool Autoplayer::Game::typeCode(SceneObject& keypad) {
    auto code = codeOf(&keypad);
    auto* canvasOwner = keypad.getComponent<game::CanvasInteract>();
    Canvas* canvas = canvasOwner ? canvasOwner->keyPadCanvas.get() : nullptr;
    if (!code || !canvas) return false;
    step(4);
    // The keypad's buttons, by the text they show and by what they are wired to.
    std::map<std::string, SceneObject*> byText;
    SceneObject* enter = nullptr;
    world_->forEachObject(false, [&](SceneObject& o) {
        if (!o.isDescendantOf(canvas->object())) return true;
        auto* b = o.getComponent<Button>();
        if (!b) return true;
        if (auto* text = o.getComponentInChildren<Text>(); text) byText[text->text()] = &o;
        for (auto& e : b->onClick.entries())
            if (e.method == "KeyPressEnt") enter = &o;
        return true;
    });
    for (char c : *code) {
        // A text that no button shows gives a null entry here, and typing stops before a wrong
        // code is entered.
        SceneObject* key = byText[std::string(1, c)];
        if (!key) return false;
        record("tap", key->path(), std::string(1, c));
        hands_->tap(*key);
        step(3);
    }
    if (!enter) return false;
    record("tap", enter->path(), "enter");
    hands_->tap(*enter);
    step(6);
    return true;
}

bool Autoplayer::Game::lookAtDigit(const CodeDigit& d) {
    // Marked before the walk, so a place that cannot be reached is not chosen again.
    lookedAt_.insert(d.display.get());
    auto at = nav_->nearest(d.position() + d.facing() * 1.6f, 1.2f);
    if (!at) return false;
    if (walkTo(*at, true, nullptr) != Walked::Arrived) return false;
    // A loose 3 degrees will do, because nothing has to be focused: observe reads the digit during
    // the steps made here.
    aimAt(d.position(), 3.f);
    return step(3);
}

// ---------------------------------------------------------------- the clown

void Autoplayer::Game::evade() {
    hands_->stick({0, 0});
    const glm::vec3 me = feet();
    // A hiding place we get to before him.
    const HidingSpot* best = nullptr;
    float bestLength = 1e9f;
    for (auto& h : model_.hidingSpots) {
        auto at = nav_->nearest(h.inside, 0.8f);
        if (!at) continue;
        auto p = route(*at);
        if (!p) continue;
        const float l = pathLength(*p);
        // The path must be under 9 and the clown far enough from the spot: for a path of 5 he must
        // be more than 5 * 0.7 + 1 = 4.5 away. Among those the shortest path wins.
        if (l < 9.f && flat(clownAt_, *at) > l * 0.7f + 1.f && l < bestLength) {
            bestLength = l;
            best = &h;
        }
    }
    // If hiding fails, for instance because the spot is not reached, the bot goes on to flee.
    if (best && hideIn(*best)) return;
    // Else away from him: the reachable place farthest from him, not past him.
    glm::vec3 away = me;
    float score = -1e9f;
    // Tries 16 directions, 22.5 degrees apart, each 6 units out and moved to walkable floor
    // nearby.
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 3.14159265f / 8.f;
        auto at = nav_->nearest(me + glm::vec3(std::cos(a), 0, std::sin(a)) * 6.f, 2.f);
        if (!at) continue;
        auto p = route(*at);
        if (!p) continue;
        // Far from the clown is good, a long path costs half its length, and lying on his side
        // costs 5. A place 10 from him with a path of 6 scores 7, or 2 when it lies towards him.
        const float s = flat(*at, clownAt_) - 0.5f * pathLength(*p) - (glm::dot(*at - me, clownAt_ - me) > 0 ? 5.f : 0.f);
        if (s > score) {
            score = s;
            away = *at;
        }
    }
    record("flee", "", fmt::format("from the clown at ({:.1f}, {:.1f})", clownAt_.x, clownAt_.z));
    // Not interruptible: he is noticed already, so an interruptible walk would stop at its first
    // check.
    walkTo(away, false, nullptr);
    step(30);
}

bool Autoplayer::Game::hideIn(const HidingSpot& spot) {
    auto at = nav_->nearest(spot.inside, 0.8f);
    if (!at) return false;
    record("run to hide", spot.object->path());
    if (walkTo(*at, false, nullptr) != Walked::Arrived) return false;
    auto* ui = world_->findFirst<game::UIManager>();
    if (!ui || !ui->hideButton) return false;
    // The hide button may take a moment to show after arriving, so up to 30 frames are allowed.
    for (int i = 0; i < 10 && !BotHands::shows(&ui->hideButton->object()); ++i) step(3);
    if (!BotHands::shows(&ui->hideButton->object())) return false;
    record("hide", spot.object->path());
    hands_->tap(ui->hideButton->object());
    hiding_ = true;
    step(4);
    // Out again when he has not been seen or heard for a while.
    double quietSince = world_->time().time();
    // Ends after eight seconds without seeing or hearing him, at the time limit, or when observe
    // clears hiding_ because the player was caught.
    while (hiding_ && !over_) {
        if (!step(15)) return true;
        if (dangerSeen_) quietSince = world_->time().time();
        if (world_->time().time() - quietSince > 8.0) break;
        if (world_->time().time() > options_.timeLimit) break;
    }
    // The same button lets the player out. After a catch hiding_ is already false, so no tap is
    // sent.
    if (hiding_ && BotHands::shows(&ui->hideButton->object())) {
        record("leave", spot.object->path());
        hands_->tap(ui->hideButton->object());
        step(4);
    }
    hiding_ = false;
    return true;
}

// ---------------------------------------------------------------- planning

bool Autoplayer::Game::powered() const {
    for (auto* box : world_->findAll<game::FuseController>())
        if (box->powered()) return true;
    return false;
}

void Autoplayer::Game::rebuildAroundOpenDoors() {
    // Open doors stand in the rooms; closed ones are left out (the bot opens them).
    std::uint64_t key = 1;
    std::vector<NavObstacle> panels;
    for (auto& d : model_.doors) {
        // Returns without storing a key, so the next pass tries again and a half-open panel is
        // never built in.
        if (d.door->busy()) return;  // wait until every door stands still
        // The order of the doors counts: two closed doors give 993, the second open 994, the first
        // open 1024.
        key = key * 31 + (d.door->isOpen ? 2 : 1);
        if (!d.door->isOpen) continue;
        if (auto* box = d.object->getComponent<BoxCollider>(); box && box->enabled()) {
            const Transform& t = d.object->transform();
            // An oriented box: the centre is scaled and rotated into the world, and the obstacle
            // takes half sizes.
            panels.push_back({t.position() + t.rotation() * (box->center * t.lossyScale()),
                              box->size * t.lossyScale() * 0.5f, t.rotation()});
        }
    }
    if (key == openDoors_) return;
    openDoors_ = key;
    nav_->rebuild(panels);
}

std::uint64_t Autoplayer::Game::signature() const {
    // Mixes in what can make a new step possible: active targets, doors, the held item, fuses,
    // power and digits read. Addresses take part, so values can be compared within one run but not
    // between runs.
    std::uint64_t s = 1469598103934665603ull;
    auto mix = [&s](std::uint64_t v) { s = (s ^ v) * 1099511628211ull; };
    for (auto& t : model_.targets)
        if (t.object->activeInHierarchy()) mix(reinterpret_cast<std::uintptr_t>(t.object));
    for (auto& d : model_.doors) mix(d.door->isOpen ? 3 : 5);
    mix(std::uint64_t(game::InventoryManager::CurrentItemOrNone() + 7));
    if (auto* f = game::InventoryController_Fuse::FindInScene(*world_)) mix(std::uint64_t(f->inventoryFuses + 11));
    for (auto* box : world_->findAll<game::FuseController>()) mix(box->powered() ? 13 : 17);
    // Known digits are added and not removed, so their number is enough to show a new one.
    mix(knownDigits_.size() + 19);
    return s;
}

bool Autoplayer::Game::doorPassable(const DoorInfo& d) const {
    if (d.door->isOpen) return true;
    // A keypad's door opens from the keypad, not by hand.
    if (d.keypad) return false;
    const int held = game::InventoryManager::CurrentItemOrNone();
    // A door with an ID of 0 or more needs the item of that number in hand; a negative ID needs
    // none.
    if (d.door->ID >= 0 && d.door->ID != held) return false;
    auto failed = doorFailedAt_.find(d.object);
    // A door that failed is tried again once the progress is past the failure, when something may
    // have unlocked it.
    return failed == doorFailedAt_.end() || failed->second < progress_;
}

std::optional<std::vector<glm::vec3>> Autoplayer::Game::route(const glm::vec3& to, const DoorInfo** blockedBy) const {
    // Closed doors are not part of the navigation, so a path may run straight through them; the
    // loop below checks the crossings segment by segment.
    auto p = nav_->path(feet(), to);
    if (!p) return std::nullopt;
    for (std::size_t i = 1; i < p->size(); ++i)
        for (const DoorInfo* d : model_.doorsCrossing((*p)[i - 1], (*p)[i]))
            if (!doorPassable(*d)) {
                if (blockedBy) *blockedBy = d;
                return std::nullopt;
            }
    return p;
}

std::vector<glm::vec3> Autoplayer::Game::standPoints(const glm::vec3& aim, const SceneObject* target) const {
    // Places on the floor around the thing, near enough for the interaction ray and
    // with nothing between the eye and the thing; the nearest to the player first.
    std::vector<std::pair<float, glm::vec3>> found;
    const glm::vec3 me = feet();
    floorY_ = me.y;
    // Rings from near to far; the search stops after the first ring that brings the total to three
    // places.
    for (float r : {0.55f, 0.8f, 1.05f, 1.3f}) {
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * 3.14159265f / 8.f;
            const glm::vec3 p = aim + glm::vec3(std::cos(a) * r, 0.f, std::sin(a) * r);
            auto at = nav_->floorNear(glm::vec3(p.x, floorY_, p.z), 0.2f, 0.5f);
            // Floor that lies more than 0.12 from the wanted spot is dropped, as it would belong
            // to another place on the ring.
            if (!at || flat(*at, p) > 0.12f) continue;
            const glm::vec3 e = *at + glm::vec3(0, eyeHeight_, 0);
            // The margin of 0.25 allows for walkPath stopping a little short: with a reach of 2
            // the eye must be within 1.75 of the aim.
            if (glm::distance(e, aim) > reach_ - 0.25f) continue;
            if (!lineOfSight(e, aim, target)) continue;
            // Straight distance from the player plus half the ring's radius, so of two equally
            // near places the one closer to the thing comes first.
            found.push_back({flat(*at, me) + r * 0.5f, *at});
        }
        if (found.size() >= 3) break;
    }
    std::sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<glm::vec3> out;
    for (auto& f : found)
        if (out.size() < 3) out.push_back(f.second);
    return out;
}

std::optional<std::string> Autoplayer::Game::codeOf(const SceneObject* keypad) const {
    std::string code;
    int places = 0;
    for (auto& d : model_.digits)
        if (d.keypad == keypad) ++places;
    // No digits at all means an unknown code, not an empty one, so such a keypad is not used.
    if (places == 0) return std::nullopt;
    // The places must run from 0 without gaps; one digit still unread makes the whole code
    // unknown.
    for (int i = 0; i < places; ++i) {
        auto it = knownDigits_.find({keypad, i});
        if (it == knownDigits_.end()) return std::nullopt;
        code += char('0' + it->second);
    }
    return code;
}

std::string Autoplayer::Game::whyStuck() const {
    // The most telling reason first: a thing out of reach, a clue not found, a door.
    for (auto& t : model_.targets) {
        auto it = memory_.find(t.object);
        if (t.object->activeInHierarchy() && it != memory_.end() && it->second.uses == 0 && !it->second.why.empty() &&
            it->second.unreachableAt >= 0)
            return it->second.why;
    }
    for (auto& d : model_.digits)
        if (!knownDigits_.count({d.keypad, d.order}))
            return "cannot find the code digit " + std::to_string(d.order + 1) + " for " +
                   (d.keypad ? d.keypad->path() : std::string("a keypad")) + " (shown on " + (d.display ? d.display->object().path() : std::string("a display now gone")) + ")";
    if (model_.exit) {
        // Route sets this when a door is the obstacle, which lets the reason name the door instead
        // of just the way out.
        const DoorInfo* blocked = nullptr;
        auto goal = nav_->nearest(*model_.exit, 1.5f);
        if (!goal) return "cannot reach the way out";
        if (!route(*goal, &blocked)) return blocked ? "the door " + blocked->object->path() + " never opens" : "cannot reach the way out";
    }
    return "nothing left to try";
}

// ---------------------------------------------------------------- the bot

Autoplayer::Autoplayer(const content::Registry& registry, std::ostream* actions, std::ostream& err)
    : registry_(registry), err_(err), log_(actions) {}

Autoplayer::~Autoplayer() = default;

// The log belongs to the bot and not to the run, so it can be read after this returns, and a
// second call would add to it.
AutoplayResult Autoplayer::play(const AutoplayOptions& options) {
    log::setConsoleOutput(false);
    Game game(*this, options);
    AutoplayResult r;
    try {
        r = game.run();
    } catch (const std::exception& e) {
        // An exception becomes an error result instead of ending the program, and the console
        // output is still switched back on below.
        r.status = AutoplayResult::kError;
        r.reason = std::string("the run failed: ") + e.what();
    }
    log::setConsoleOutput(true);
    return r;
}

}  // namespace nh::autoplay
