/*
 * Draws a level from above into a PNG by loading the scene into a World of its own and reading it
 * three ways: box colliders give floors, walls and furniture, a PlayerNavigator sampled on a grid
 * gives the walkable area, and a LevelModel gives doors, things to use, digits, hiding places and
 * the way out. The walkable area then decides the crop and the scale, so it must be sampled before
 * anything is drawn. Shapes go down first, then the route, and the labels and legend come last.
 */
#include "app/autoplay/LevelMap.h"

#include "app/autoplay/LevelModel.h"
#include "app/autoplay/MapImage.h"
#include "app/autoplay/PlayerNavigator.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/interactables/Door.h"
#include "game/interactables/PickableObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace nh::autoplay {

namespace {

const Rgba kBackground(250, 248, 242, 255);
const Rgba kFloor(226, 222, 210, 255);
const Rgba kSolid(70, 70, 78, 255);
const Rgba kFurniture(150, 132, 110, 255);
const Rgba kWalkable(120, 200, 120, 255);
const Rgba kDoorOpen(60, 150, 60, 255);
const Rgba kDoorLocked(200, 40, 40, 255);
const Rgba kThing(30, 90, 200, 255);
const Rgba kDigit(200, 30, 30, 255);
const Rgba kHide(110, 60, 170, 255);
const Rgba kClown(230, 60, 160, 255);
const Rgba kRoute(240, 140, 0, 220);
const Rgba kText(20, 20, 30, 255);

struct Box {
    std::vector<glm::vec3> corners;  // the 4 corners of its footprint, at its top
    float bottom, top;
};

}  // namespace

// Fails only when the scene does not load or the PNG cannot be written, and sets `why` in both
// cases. A navigation mesh that cannot be built is no failure: the map is drawn without a walkable
// area.
bool drawLevelMap(const content::Registry& registry, const std::string& scene, const std::vector<ActionLine>& route,
                  const std::string& pngPath, std::string& why, int width, int height) {
    game::ResetAllStatics();
    World world;
    world.makeCurrent();
    world.setSimulatedFrameRate(60);
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry);
    // The console is silenced only for the load and the two frames after it; it is switched back
    // on before the failure return, so neither path leaves it off.
    log::setConsoleOutput(false);
    bool loaded = loader.sceneList().find(scene) ? loader.loadScene(scene)
                                                  : (scene.size() > 5 && loader.loadSceneFile(scene));
    if (loaded) world.runFrames(2);
    log::setConsoleOutput(true);
    if (!loaded) {
        why = "scene '" + scene + "' could not be loaded";
        return false;
    }
    // The model keeps raw pointers to scene objects, so the world must outlive it; no further
    // frame is run from here on, and the positions stay those of this moment.
    const LevelModel model = LevelModel::read(world);

    // The static colliders, as footprints.
    std::vector<Box> boxes;
    // Inverted bounds, so that the first corner replaces both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (Collider* c : world.findAll<Collider>()) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        if (!box || c->isTrigger || !c->isActiveAndEnabled() || dynamic_cast<CharacterController*>(c)) continue;
        // Doors are left out here because they are drawn from the model as a line across the
        // doorway, in their closed pose.
        if (c->object().getComponent<game::Door>()) continue;
        const Transform& t = c->transform();
        const glm::vec3 h = box->size * t.lossyScale() * 0.5f;
        const glm::vec3 centre = t.position() + t.rotation() * (box->center * t.lossyScale());
        Box b;
        b.bottom = 1e9f, b.top = -1e9f;
        // The three bits of i choose the signs of the corner: i = 5 is +x, -y, +z. Going over all
        // eight gives the true height range of a tilted box as well.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p = centre + t.rotation() * glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
        }
        // The corners go round the rectangle in order, so that the polygon does not cross itself.
        // Their height does not matter, as px uses only x and z.
        for (glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            b.corners.push_back(centre + t.rotation() * glm::vec3(s.x * h.x, 0.f, s.y * h.z));
        // Small things on layer 21 are items, drawn as things, not furniture.
        if (c->object().layer() != 0) continue;
        for (auto& p : b.corners) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
        boxes.push_back(b);
    }
    // Frame the level to where the player can walk (and the way out), found on a grid.
    PlayerNavigator nav(world);
    const bool navReady = nav.build(LayerMask::of({0}));
    const float cell = 0.1f;
    // Kept apart because lo is moved when the map is cropped, while the cells in `on` still count
    // from this corner.
    const glm::vec2 gridLo = lo;
    // The extra cell covers the remainder: a level 12.34 wide has 123 whole cells of 0.1 and gets
    // 124.
    const int nx = int((hi.x - lo.x) / cell) + 1, nz = int((hi.y - lo.y) / cell) + 1;
    std::vector<char> on(std::size_t(nx) * nz, 0);
    glm::vec2 wlo(1e9f), whi(-1e9f);
    if (navReady) {
        const float y = model.playerStart ? model.playerStart->y - 0.9f : 0.f;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < nz; ++j) {
                const glm::vec3 p(gridLo.x + (i + 0.5f) * cell, y, gridLo.y + (j + 0.5f) * cell);
                auto at = nav.nearest(p, cell * 0.7f);
                // The nearest mesh point may lie up to 0.07 away, but the cell counts as walkable
                // only when that point is within 0.05 of its centre seen from above. This keeps
                // cells just beside the mesh from widening the area.
                const bool walk = at && glm::distance(glm::vec2(at->x, at->z), glm::vec2(p.x, p.z)) < cell * 0.5f;
                on[std::size_t(j) * nx + i] = walk;
                if (walk) wlo = glm::min(wlo, glm::vec2(p.x, p.z)), whi = glm::max(whi, glm::vec2(p.x, p.z));
            }
    }
    // Crops to the walkable cells with a margin of 1 on each side. When none was found wlo is
    // still above whi, and the bounds of the colliders stay.
    if (wlo.x < whi.x) lo = wlo - glm::vec2(1.f), hi = whi + glm::vec2(1.f);
    if (model.exit) lo = glm::min(lo, glm::vec2(model.exit->x, model.exit->z) - 1.f), hi = glm::max(hi, glm::vec2(model.exit->x, model.exit->z) + 1.f);

    MapImage img(width, height, kBackground);
    const int legendHeight = 80;
    // One scale for both axes keeps the proportions. For a level of 20 by 10 in a 1200 x 900 image
    // it is min(1160 / 20, 780 / 10) = 58 pixels per unit, and the offset becomes (20, 100), below
    // the legend.
    const float scale = std::min((width - 40) / (hi.x - lo.x), (height - 40 - legendHeight) / (hi.y - lo.y));
    const glm::vec2 offset((width - (hi.x - lo.x) * scale) * 0.5f, 20.f + legendHeight);
    // North (+z) up, east (+x) right.
    auto px = [&](const glm::vec3& p) { return glm::vec2(offset.x + (p.x - lo.x) * scale, offset.y + (hi.y - p.z) * scale); };
    auto poly = [&](const Box& b) {
        std::vector<glm::vec2> out;
        for (auto& p : b.corners) out.push_back(px(p));
        return out;
    };
    // Floors first, then what stands on them, tallest last.
    for (auto& b : boxes)
        if (b.top < 0.05f) img.fillPolygon(poly(b), kFloor);
    std::vector<const Box*> standing;
    for (auto& b : boxes)
        if (b.top >= 0.05f) standing.push_back(&b);
    // Image drawing has no depth, so the order decides: a table top drawn after a lower box covers
    // it, as it would seen from above.
    std::sort(standing.begin(), standing.end(), [](auto* a, auto* b) { return a->top < b->top; });
    // A wall is more than 1.9 high and starts below 0.5. A box from 0 to 2.5 is one; a 0.4 high
    // beam above a doorway gets the furniture colour.
    for (auto* b : standing) img.fillPolygon(poly(*b), b->top - b->bottom > 1.9f && b->bottom < 0.5f ? kSolid : kFurniture);

    // The player's walkable area, outlined.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            if (!on[std::size_t(j) * nx + i]) continue;
            const glm::vec3 c(gridLo.x + (i + 0.5f) * cell, 0, gridLo.y + (j + 0.5f) * cell);
            const float h = cell / 2;
            img.fillPolygon({px(c + glm::vec3(-h, 0, -h)), px(c + glm::vec3(h, 0, -h)), px(c + glm::vec3(h, 0, h)),
                             px(c + glm::vec3(-h, 0, h))},
                            Rgba(kWalkable.r, kWalkable.g, kWalkable.b, 40));
            // A side is outlined only where the neighbour is off the grid or not walkable, so no
            // lines appear between walkable cells. The grid limits are tested first, which keeps
            // the index into `on` in range.
            auto edge = [&](int a, int b) { return a < 0 || b < 0 || a >= nx || b >= nz || !on[std::size_t(b) * nx + a]; };
            if (edge(i - 1, j)) img.line(px(c + glm::vec3(-h, 0, -h)), px(c + glm::vec3(-h, 0, h)), 2.f, kWalkable);
            if (edge(i + 1, j)) img.line(px(c + glm::vec3(h, 0, -h)), px(c + glm::vec3(h, 0, h)), 2.f, kWalkable);
            if (edge(i, j - 1)) img.line(px(c + glm::vec3(-h, 0, -h)), px(c + glm::vec3(h, 0, -h)), 2.f, kWalkable);
            if (edge(i, j + 1)) img.line(px(c + glm::vec3(-h, 0, h)), px(c + glm::vec3(h, 0, h)), 2.f, kWalkable);
        }

    // Labels are placed after the shapes, so that they stay readable.
    struct Label {
        glm::vec2 at;
        std::string text;
        Rgba colour;
    };
    std::vector<Label> labels;
    std::map<int, std::string> itemNames;
    for (auto* p : world.findAll<game::PickableObject>(true))
        if (p->ID >= 0) itemNames[p->ID] = p->object().name();
    for (auto& d : model.doors) {
        std::string lock = "open";
        if (d.keypad) lock = "keypad " + d.keypad->name();
        else if (d.door->ID >= 0) lock = itemNames.count(d.door->ID) ? itemNames[d.door->ID] : fmt::format("item {}", d.door->ID);
        const bool locked = d.keypad || d.door->ID >= 0;
        img.line(px({d.a.x, 0, d.a.y}), px({d.b.x, 0, d.b.y}), 6.f, locked ? kDoorLocked : kDoorOpen);
        const glm::vec2 mid = (px({d.a.x, 0, d.a.y}) + px({d.b.x, 0, d.b.y})) * 0.5f;
        labels.push_back({mid + glm::vec2(-30, 4), d.object->name() + (locked ? " [" + lock + "]" : ""), locked ? kDoorLocked : kDoorOpen});
    }
    for (auto& t : model.targets) {
        img.disc(px(t.aimPoint), 5.f, kThing);
        labels.push_back({px(t.aimPoint) + glm::vec2(7, -8), t.object->name(), kThing});
    }
    for (auto& d : model.digits) {
        img.disc(px(d.position()), 5.f, kDigit);
        labels.push_back({px(d.position()) + glm::vec2(7, -8), fmt::format("digit {}", d.order + 1), kDigit});
    }
    for (auto& h : model.hidingSpots) {
        const glm::vec2 c = px(h.inside);
        img.fillPolygon({c + glm::vec2(-7, -7), c + glm::vec2(7, -7), c + glm::vec2(7, 7), c + glm::vec2(-7, 7)}, kHide);
        labels.push_back({c + glm::vec2(9, -8), "hide: " + h.object->name(), kHide});
    }
    for (auto& s : model.clownSlots) {
        const glm::vec2 c = px(s);
        img.line(c + glm::vec2(-7, -7), c + glm::vec2(7, 7), 3.f, kClown);
        img.line(c + glm::vec2(-7, 7), c + glm::vec2(7, -7), 3.f, kClown);
        labels.push_back({c + glm::vec2(9, -8), "clown", kClown});
    }
    if (model.playerStart) {
        const glm::vec2 c = px(*model.playerStart);
        img.fillPolygon({c + glm::vec2(0, -10), c + glm::vec2(9, 8), c + glm::vec2(-9, 8)}, Rgba(0, 150, 0, 255));
        labels.push_back({c + glm::vec2(11, -4), "start", Rgba(0, 120, 0, 255)});
    }
    if (model.exit) {
        img.disc(px(*model.exit), 8.f, Rgba(0, 150, 0, 255));
        labels.push_back({px(*model.exit) + glm::vec2(11, -8), "way out", Rgba(0, 120, 0, 255)});
    }

    // The route: the player's positions in order, the actions numbered.
    if (!route.empty()) {
        // Along each walk's corners; between walks straight (a few steps at most).
        glm::vec2 prev = px(route.front().at);
        int n = 0;
        // Each line adds its own position and then the corners of its path, so the next line is
        // joined to the end of that walk.
        for (auto& l : route) {
            img.line(prev, px(l.at), 3.f, kRoute);
            prev = px(l.at);
            for (auto& c : l.path) {
                const glm::vec2 p = px(glm::vec3(c.x, 0.f, c.y));
                img.line(prev, p, 3.f, kRoute);
                prev = p;
            }
        }
        for (auto& l : route) {
            // Walks and the start take no number, so the numbers count the actions alone.
            if (l.what == "walk" || l.what == "start") continue;
            ++n;
            // Shifts neighbouring numbers apart, so that actions done on one spot do not hide each
            // other completely: 1 moves by (0, 4), 2 by (4, 0), 3 by (-4, 4).
            const glm::vec2 p = px(l.at) + glm::vec2(float(n % 3) * 4.f - 4.f, float(n % 2) * 4.f);
            img.disc(p, 9.f, kRoute);
            const std::string num = std::to_string(n);
            // Centres the number by taking 3.5 pixels per digit as half its width, so "12" starts
            // 7 pixels to the left.
            img.text(p - glm::vec2(num.size() * 3.5f, 8.f), num, 11, Rgba(255, 255, 255, 255));
        }
    }
    for (auto& l : labels) img.text(l.at, l.text, 13, l.colour, true);

    // The legend.
    img.text({20, 12}, scene + ": the level from above (north up)", 20, kText);
    float x = 20, y = 44;
    auto key = [&](Rgba c, const std::string& s) {
        // Starts a new row when less than 260 pixels remain: at a width of 1200, once x has passed
        // 940.
        if (x > width - 260) x = 20, y += 22;
        img.fillPolygon({{x, y + 2}, {x + 14, y + 2}, {x + 14, y + 16}, {x, y + 16}}, c);
        x += 18 + img.text({x + 18, y}, s, 13, kText) + 22;
    };
    key(kSolid, "wall");
    key(kFurniture, "furniture");
    key(kWalkable, "player's walkable area");
    key(kDoorOpen, "door");
    key(kDoorLocked, "locked door [what opens it]");
    key(kThing, "thing to use");
    key(kDigit, "code digit");
    key(kHide, "hiding place");
    key(kClown, "clown slot");
    if (!route.empty()) key(kRoute, "route, actions numbered");

    if (!img.writePng(pngPath)) {
        why = "cannot write '" + pngPath + "'";
        return false;
    }
    return true;
}

}  // namespace nh::autoplay
