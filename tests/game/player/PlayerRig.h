#pragma once
// Small scenes for the player's tests: a floor, a player with its controller,
// camera, flashlight and sound source, and a game screen with the touch field and
// the joystick.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/HidingObject.h"
#include "game/player/MouseLook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rig {

inline nh::ClipRef clip(const std::string& name) {
    return std::make_shared<const nh::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.f));
}

// Every static of the game back to its program-start value.
inline void resetStatics() {
    game::GameController::ResetStatics();
    game::HidingObject::ResetStatics();
    game::StaticIndexOfJollock::ResetStatics();
    game::MouseLook::ResetStatics();
}

struct Player {
    nh::SceneObject* root = nullptr;
    nh::CharacterController* controller = nullptr;
    game::FirstPersonController* fpc = nullptr;
    nh::Camera* camera = nullptr;
    nh::Light* light = nullptr;
    nh::AudioSource* audio = nullptr;
};

// A floor of 40 x 40 m whose top is at y = 0.
inline nh::SceneObject& floor(nh::World& world, glm::vec3 centre = {0.f, -0.5f, 0.f}, glm::vec3 size = {40.f, 1.f, 40.f}) {
    auto& f = world.createObject("Floor");
    f.transform().setLocalPosition(centre);
    f.addComponent<nh::BoxCollider>().size = size;
    return f;
}

// A player dropped at `at` (the capsule's centre, 2 m tall), camera 0.6 m above it.
inline Player player(nh::World& world, glm::vec3 at = {0.f, 1.1f, 0.f}, bool withController = true) {
    Player p;
    p.root = &world.createObject("Player");
    p.root->setTag("Player");
    p.root->setLayer(9);
    p.root->transform().setLocalPosition(at);
    p.controller = &p.root->addComponent<nh::CharacterController>();
    p.audio = &p.root->addComponent<nh::AudioSource>();
    p.audio->playOnAwake = false;
    auto& cam = world.createObject("Camera", p.root);
    cam.transform().setLocalPosition({0.f, 0.6f, 0.f});
    p.camera = &cam.addComponent<nh::Camera>();
    p.light = &world.createObject("FlashLight", &cam).addComponent<nh::Light>();
    if (withController) {
        p.fpc = &p.root->addComponent<game::FirstPersonController>();
        p.fpc->m_FovKick.IncreaseCurve = nh::math::AnimationCurve::smooth({{0.f, 0.f}, {1.f, 1.f}});
        p.fpc->m_UseHeadBob = false;
    }
    return p;
}

struct Screen {
    nh::SceneObject* canvas = nullptr;
    nh::FixedJoystick* joystick = nullptr;
    game::FixedTouchField* touchField = nullptr;
};

// A canvas with a joystick in the lower left corner and a touch field over the right half.
inline Screen screen(nh::World& world) {
    Screen s;
    s.canvas = &world.createObject("GameScreen");
    s.canvas->addComponent<nh::Canvas>();
    auto& field = world.createObject("TouchField", s.canvas);
    field.addComponent<nh::RectTransform>().setFixed({0.75f, 0.5f}, {0.f, 0.f}, {640.f, 720.f});
    field.addComponent<nh::Image>().color = nh::colors::clear;  // an area without a picture that catches taps
    s.touchField = &field.addComponent<game::FixedTouchField>();
    auto& stick = world.createObject("Joystick", s.canvas);
    stick.addComponent<nh::RectTransform>().setFixed({0.f, 0.f}, {150.f, 150.f}, {200.f, 200.f});
    s.joystick = &stick.addComponent<nh::FixedJoystick>();
    return s;
}

}  // namespace rig
