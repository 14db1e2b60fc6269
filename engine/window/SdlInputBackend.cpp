#include "engine/window/SdlInputBackend.h"

#include <cctype>
#include <string>

namespace nh {

const char* SdlInputBackend::keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_TAB: return "tab";
        default: return nullptr;
    }
}

glm::vec2 SdlInputBackend::toScreen(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {x, static_cast<float>(h) - y};
}

void SdlInputBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            std::string name;
            if (const char* n = keyName(e.key.keysym.sym)) {
                name = n;
            } else if (e.key.keysym.sym < 128 && std::isprint(e.key.keysym.sym)) {
                name = std::string(1, static_cast<char>(std::tolower(e.key.keysym.sym)));
            } else {
                return;
            }
            pending_.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(name) : InputEvent::keyUp(name));
            if (name == "space")
                pending_.push_back(e.type == SDL_KEYDOWN ? InputEvent::buttonDown("Jump") : InputEvent::buttonUp("Jump"));
            break;
        }
        case SDL_TEXTINPUT: pending_.push_back(InputEvent::text(e.text.text)); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            pending_.push_back(InputEvent::mouseMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
            const glm::vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pending_.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(b, p) : InputEvent::mouseUp(b, p));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const glm::vec2 p{e.tfinger.x * static_cast<float>(w), (1.f - e.tfinger.y) * static_cast<float>(h)};
            const int finger = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) pending_.push_back(InputEvent::touchBegin(finger, p));
            if (e.type == SDL_FINGERMOTION) pending_.push_back(InputEvent::touchMove(finger, p));
            if (e.type == SDL_FINGERUP) pending_.push_back(InputEvent::touchEnd(finger, p));
            break;
        }
        default: break;
    }
}

void SdlInputBackend::poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void SdlInputBackend::applyCursor(CursorLockMode mode, bool visible) {
    // Locked keeps the pointer in the window and hidden; the look reads pointer positions, so no relative mode.
    SDL_SetWindowGrab(window_, mode != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace nh
