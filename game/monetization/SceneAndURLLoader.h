#pragma once
// Scene buttons: load a scene (then ask for an interstitial), or open a web address.
#include "engine/core/Component.h"

#include <string>

namespace game {

class SceneAndURLLoader : public nh::Component {
public:
    // Loads the named scene in place of the current one, then asks the ads
    // package for an interstitial without a close callback.
    void SceneLoad(std::string sceneName);
    // Opens an http: or https: address with the system; anything else is refused
    // with a warning.
    void LoadURL(std::string url);
};

}  // namespace game
