/*
 * Reads a level's puzzle out of its components in one walk over the world's objects, and answers
 * geometric questions about the result. Doors, keypads, digits, hiding places, clowns and the exit
 * are collected whether active or not, while the list of things to use takes only what is active
 * now. Keypads are tied to their doors after the walk, once all doors are known. The result is a
 * snapshot with pointers into the world, so it has to be read again when the level changes.
 */
#include "app/autoplay/LevelModel.h"

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/interactables/CodeNumber.h"
#include "game/interactables/Door.h"
#include "game/interactables/ElectricObject.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InteractableObject.h"
#include "game/interactables/KeyPadController.h"
#include "game/interactables/Keypad.h"
#include "game/interactables/PickableObject.h"
#include "game/interactables/RandomCode.h"
#include "game/player/HidingObject.h"
#include "game/player/IInteractable.h"
#include "game/screens/DoneMissionCanvas.h"
#include "game/story/ClownJollock.h"
#include "game/story/EventTrig.h"
#include "game/story/SpawnClown.h"

namespace nh::autoplay {

glm::vec3 colliderCentre(const SceneObject& o) {
    const Transform& t = o.transform();
    // The collider's offset is in local units, so it is scaled and rotated before it is added to
    // the position.
    if (auto* c = o.getComponent<Collider>()) return t.position() + t.rotation() * (c->center * t.lossyScale());
    return t.position();
}

std::optional<int> CodeDigit::painted() const {
    if (!display || !display->object().activeInHierarchy()) return std::nullopt;  // gone or not shown
    // The meshes are indexed by digit, so the index of the first active one is the value shown:
    // numberMeshs[7] active means 7.
    for (std::size_t i = 0; i < display->numberMeshs.size(); ++i)
        if (SceneObject* d = display->numberMeshs[i].get(); d && d->activeInHierarchy()) return int(i);
    return std::nullopt;
}

// Needs a display that still exists, as does facing(); painted() is the one that copes with an
// empty one.
glm::vec3 CodeDigit::position() const { return display->transform().position(); }

glm::vec3 CodeDigit::facing() const { return display->transform().rotation() * glm::vec3(0.f, 0.f, -1.f); }

namespace {

// A segment a-b and a segment c-d on the floor plane cross.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    // The signs tell on which side of one segment the ends of the other lie; both pairs must
    // differ. For (0,0)-(2,0) and (1,-1)-(1,1) they are -2, 2 and 2, -2, so they cross. Segments
    // on the same line give zeros and do not count as crossing.
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Recognises the exit by what its enter event points at, an object with a DoneMissionCanvas, so no
// object name is needed.
bool endsTheLevel(const game::EventTrig& trigger) {
    for (auto& e : trigger.OnEnter.entries())
        if (SceneObject* t = e.target.get(); t && t->getComponent<game::DoneMissionCanvas>()) return true;
    return false;
}

}  // namespace

LevelModel LevelModel::read(World& world) {
    LevelModel m;
    std::vector<game::KeyPadController*> pads;
    world.forEachObject(true, [&](SceneObject& o) {
        if (auto* door = o.getComponent<game::Door>()) {
            DoorInfo d;
            d.object = &o;
            d.door = door;
            // Without a box, a and b both stay at (0, 0); a segment without length never counts as
            // crossed, so such a door is listed but not found by doorsCrossing.
            if (auto* box = o.getComponent<BoxCollider>()) {
                // The panel's long horizontal side, in the door's closed pose.
                const Transform& t = o.transform();
                // Built from the door's From pose instead of its present transform, so a door
                // standing open still gives the line across its doorway.
                const glm::quat closed = (t.parent() ? t.parent()->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f)) *
                                         math::fromEuler(door->FromRotation);
                const glm::vec3 hinge = t.parent() ? t.parent()->transformPoint(door->FromPosition) : door->FromPosition;
                const glm::vec3 scale = t.lossyScale();
                const glm::vec3 centre = hinge + closed * (box->center * scale);
                const glm::vec3 half = box->size * scale * 0.5f;
                // Half the panel's width along its longer side: with half sizes (0.5, 1, 0.05) the
                // ends lie 0.5 to either side of the centre along the door's local x.
                const glm::vec3 along = closed * (half.x >= half.z ? glm::vec3(half.x, 0.f, 0.f) : glm::vec3(0.f, 0.f, half.z));
                d.a = glm::vec2(centre.x - along.x, centre.z - along.z);
                d.b = glm::vec2(centre.x + along.x, centre.z + along.z);
                d.aimPoint = centre;
            }
            m.doors.push_back(d);
            return true;
        }
        if (auto* pad = o.getComponent<game::KeyPadController>()) pads.push_back(pad);
        if (o.getComponent<game::HidingObject>()) m.hidingSpots.push_back({&o, colliderCentre(o)});
        if (o.getComponent<game::ClownJollock>()) m.clowns.push_back(Ref<SceneObject>(o));
        if (auto* spawner = o.getComponent<game::SpawnClown>())
            for (auto& slot : spawner->positionSpawns)
                if (SceneObject* s = slot.get()) m.clownSlots.push_back(s->transform().position());
        // If several triggers end the level, the last one visited is kept; for the player's start
        // it is the first.
        if (auto* trig = o.getComponent<game::EventTrig>(); trig && endsTheLevel(*trig)) m.exit = colliderCentre(o);
        if (o.compareTag("Player") && !m.playerStart) m.playerStart = o.transform().position();
        if (auto* code = o.getComponent<game::RandomCode>()) {
            SceneObject* keypad = code->padController ? &code->padController->object() : nullptr;
            // An empty entry is skipped but keeps its place: with entries 0 and 2 filled, the
            // digits get orders 0 and 2.
            for (std::size_t i = 0; i < code->codeNumbers.size(); ++i)
                if (auto* n = code->codeNumbers[i].get()) m.digits.push_back({Ref<game::CodeNumber>(n), keypad, int(i)});
        }
        if (!o.activeInHierarchy() || !o.getComponent<game::IInteractable>()) return true;
        UseTarget t;
        t.object = &o;
        t.aimPoint = colliderCentre(o);
        // The first component that matches decides the kind. An object with none of these stays a
        // plain Use that needs no item.
        if (o.getComponent<game::Keypad>()) {
            t.kind = TargetKind::Keypad;
        } else if (o.getComponent<game::FuseController>()) {
            t.kind = TargetKind::FuseBox;
        } else if (auto* p = o.getComponent<game::PickableObject>()) {
            t.kind = TargetKind::Pickup;
            t.givesItem = p->ID;
        } else if (auto* e = o.getComponent<game::ElectricObject>()) {
            t.kind = TargetKind::Device;
            t.needsItem = e->ID;
        } else if (auto* i = o.getComponent<game::InteractableObject>()) {
            t.needsItem = i->ID;
        }
        m.targets.push_back(t);
        return true;
    });
    // Done after the walk because a keypad may be visited before the door it opens.
    for (auto* pad : pads)
        if (SceneObject* door = pad->door.get())
            for (auto& d : m.doors)
                if (d.object == door) d.keypad = &pad->object();
    return m;
}

std::vector<const DoorInfo*> LevelModel::doorsCrossing(const glm::vec3& p, const glm::vec3& q) const {
    std::vector<const DoorInfo*> out;
    const glm::vec2 a(p.x, p.z), b(q.x, q.z);
    // Height is ignored, and inactive doors do not block. The pointers returned lead into `doors`,
    // so they last only as long as this model is kept unchanged.
    for (auto& d : doors)
        if (d.object->activeInHierarchy() && segmentsCross(a, b, d.a, d.b)) out.push_back(&d);
    return out;
}

const DoorInfo* LevelModel::doorOf(const SceneObject* object) const {
    for (auto& d : doors)
        if (d.object == object) return &d;
    return nullptr;
}

}  // namespace nh::autoplay
