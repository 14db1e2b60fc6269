// Every interactable of the level (the objects on the interaction layer 21) can
// be told apart from 2 m: seen from a free spot 2 m in front of it, its pixels
// and the pixels around it differ in luminance by a ratio of at least 3:1, with
// the power off and on. The object's pixels are those that change when its
// renderers are switched off; its surroundings a ring of 8 px around them.
#include "LevelShot.h"
#include "app/AllTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

constexpr int kInteractLayer = 21;
constexpr int kPlayerLayer = 9;
constexpr int kW = 640, kH = 360;

struct Target {
    nh::SceneObject* object = nullptr;
    std::string path;
    glm::vec3 centre{0.f};
    std::vector<nh::MeshRenderer*> renderers;
    std::optional<nh::app::ViewPose> pose;
};

bool isPartOf(const nh::SceneObject* o, const nh::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Interactables: the outermost active objects on the layer with something drawn.
std::vector<Target> interactables(nh::World& world) {
    std::vector<Target> out;
    for (nh::MeshRenderer* r : world.findAll<nh::MeshRenderer>()) {
        nh::SceneObject* o = &r->object();
        nh::SceneObject* top = nullptr;
        for (nh::SceneObject* p = o; p; p = p->parent())
            if (p->layer() == kInteractLayer) top = p;
        if (!top) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const Target& t) { return t.object == top; });
        if (it == out.end()) {
            out.push_back({top, top->path(), {}, {}, {}});
            it = out.end() - 1;
        }
        it->renderers.push_back(r);
    }
    for (Target& t : out) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto* r : t.renderers) {
            const glm::vec3 p = r->transform().position(), h = r->transform().lossyScale() * 0.5f;
            lo = glm::min(lo, p - glm::abs(h));
            hi = glm::max(hi, p + glm::abs(h));
        }
        t.centre = (lo + hi) * 0.5f;
    }
    return out;
}

// A spot 2 m from the target, inside the house, from where the first thing a
// ray toward the target meets is the target.
std::optional<nh::app::ViewPose> viewFrom(const Target& t) {
    for (int k = 0; k < 16; ++k) {
        const float yaw = static_cast<float>(k) * 22.5f;
        const glm::vec3 dir(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw)));
        glm::vec3 eye = t.centre + dir * 2.f;
        eye.y = std::clamp(t.centre.y + 0.4f, 1.2f, 1.7f);
        if (!nh::Physics::Raycast(eye, {0, -1, 0}, 2.5f)) continue;  // over a floor: inside the house
        bool inside = false;  // rays from inside a wall would not see the wall
        for (nh::Collider* c : nh::Physics::OverlapSphere(eye, 0.2f, nh::LayerMask::everything(), nh::QueryTriggers::Ignore))
            if (c->object().layer() != kPlayerLayer) inside = true;
        if (inside) continue;
        const glm::vec3 to = t.centre - eye;
        nh::RaycastHit hit;
        if (!nh::Physics::Raycast(eye, glm::normalize(to), hit, glm::length(to) + 0.5f)) continue;
        if (!isPartOf(hit.object, t.object)) continue;
        const glm::vec3 look = glm::normalize(to);
        const float pitch = glm::degrees(std::asin(-look.y));
        const float turn = glm::degrees(std::atan2(look.x, look.z));
        return nh::app::ViewPose{eye, turn, pitch};
    }
    return std::nullopt;
}

float luminance(const unsigned char* p) {  // relative luminance of an sRGB pixel
    auto lin = [](unsigned char c) {
        const float v = static_cast<float>(c) / 255.f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(p[0]) + 0.7152f * lin(p[1]) + 0.0722f * lin(p[2]);
}

struct Contrast {
    int objectPixels = 0;
    float object = 0.f, around = 0.f, ratio = 0.f;
};

Contrast contrastOf(const std::vector<unsigned char>& shown, const std::vector<unsigned char>& hidden) {
    std::vector<char> mask(static_cast<std::size_t>(kW) * kH, 0);
    Contrast c;
    for (int i = 0; i < kW * kH; ++i) {
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(shown[i * 4 + ch] - hidden[i * 4 + ch]));
        if (d > 4) mask[static_cast<std::size_t>(i)] = 1;
    }
    // The ring: the mask grown by kRing pixels (a square, one axis after the other), less the mask.
    constexpr int kRing = 8;
    std::vector<char> wide(mask.size(), 0), grown(mask.size(), 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int dx = -kRing; dx <= kRing; ++dx) {
                const int xx = x + dx;
                if (xx >= 0 && xx < kW && mask[static_cast<std::size_t>(y * kW + xx)]) {
                    wide[static_cast<std::size_t>(y * kW + x)] = 1;
                    break;
                }
            }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int dy = -kRing; dy <= kRing; ++dy) {
                const int yy = y + dy;
                if (yy >= 0 && yy < kH && wide[static_cast<std::size_t>(yy * kW + x)]) {
                    grown[static_cast<std::size_t>(y * kW + x)] = 1;
                    break;
                }
            }
    double inSum = 0, outSum = 0;
    int inN = 0, outN = 0;
    for (int i = 0; i < kW * kH; ++i) {
        const float l = luminance(&shown[static_cast<std::size_t>(i) * 4]);
        if (mask[static_cast<std::size_t>(i)]) {
            inSum += l;
            ++inN;
        } else if (grown[static_cast<std::size_t>(i)]) {
            outSum += l;
            ++outN;
        }
    }
    c.objectPixels = inN;
    c.object = inN ? static_cast<float>(inSum / inN) : 0.f;
    c.around = outN ? static_cast<float>(outSum / outN) : 0.f;
    const float lo = std::min(c.object, c.around), hi = std::max(c.object, c.around);
    c.ratio = (hi + 0.005f) / (lo + 0.005f);
    return c;
}

void checkEveryInteractable(bool power) {
    nh::content::registerAllTypes();
    nh::World world;
    std::string error;
    ASSERT_TRUE(nh::app::openScene(world, nh::content::Registry::global(), "scene1", error)) << error;
    std::vector<Target> targets;
    // Per target: frame a poses the view, a+3 reads it, then hides the target,
    // a+6 reads it hidden and shows the target again.
    constexpr int kStep = 6;
    std::vector<std::vector<unsigned char>> shown, hidden;
    bool opened = false;
    nh::WindowOptions opt;
    opt.width = kW;
    opt.height = kH;
    opt.fixedFrameRate = true;
    opt.filmGrain = false;
    opt.drawInterface = false;
    opt.renderScale = 1.f;
    opt.maxFrames = 4;  // made longer once the targets are known
    opt.afterFrame = [&](int frame, const nh::WindowFrame& drawn) {
        opened = true;
        if (frame == 2) {
            if (power) nh::app::bringPower(world);
            targets = interactables(world);
            for (Target& t : targets) t.pose = viewFrom(t);
            shown.resize(targets.size());
            hidden.resize(targets.size());
        }
        if (frame < 3) return;
        const int k = (frame - 3) / kStep, at = (frame - 3) % kStep;
        if (k >= static_cast<int>(targets.size())) return;
        Target& t = targets[static_cast<std::size_t>(k)];
        if (!t.pose) return;
        if (at == 0) nh::app::poseView(world, *t.pose);
        if (at == 3) {
            shown[static_cast<std::size_t>(k)] = drawn.pixels();
            for (auto* r : t.renderers) r->setEnabled(false);
        }
        if (at == 5) {
            hidden[static_cast<std::size_t>(k)] = drawn.pixels();
            for (auto* r : t.renderers) r->setEnabled(true);
        }
    };
    // The frame count depends on the targets: run long enough for a generous
    // number of them and check below that every one was seen.
    opt.maxFrames = 3 + kStep * 64;
    if (nh::runWindow(world, opt) != 0 || !opened) GTEST_SKIP() << "no display";
    ASSERT_FALSE(targets.empty());
    ASSERT_LE(targets.size(), 64u);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const Target& t = targets[k];
        SCOPED_TRACE(t.path);
        EXPECT_TRUE(t.pose.has_value()) << "no free spot 2 m in front of " << t.path;
        if (!t.pose) continue;
        ASSERT_EQ(shown[k].size(), static_cast<std::size_t>(kW) * kH * 4);
        const Contrast c = contrastOf(shown[k], hidden[k]);
        if (c.ratio < 3.f || c.objectPixels <= 30) {  // the view, for whoever looks into the failure
            std::string name = t.path + (power ? " power" : " dark");
            std::replace(name.begin(), name.end(), '/', '_');
            std::replace(name.begin(), name.end(), ' ', '_');
            nh::test::savePicture({kW, kH, shown[k]}, (std::filesystem::path(nh::test::shotDir()) / (name + ".png")).string());
            ADD_FAILURE() << "see " << name << ".png in " << nh::test::shotDir();
        }
        EXPECT_GT(c.objectPixels, 30) << t.path << " is hardly seen from 2 m (" << c.objectPixels << " pixels)";
        EXPECT_GE(c.ratio, 3.f) << t.path << (power ? " with power" : " in the dark") << ": luminance "
                                << c.object << " against " << c.around << " around it";
        std::printf("%-60s %s  %6d px  object %.4f  around %.4f  ratio %.2f\n", t.path.c_str(),
                    power ? "power" : "dark ", c.objectPixels, c.object, c.around, c.ratio);
    }
}

TEST(Findability, EveryInteractableStandsOutFromTwoMetresInTheDark) { checkEveryInteractable(false); }

TEST(Findability, EveryInteractableStandsOutFromTwoMetresWithPower) { checkEveryInteractable(true); }

}  // namespace
