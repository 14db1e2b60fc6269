#pragma once
// A room or area that sounds its own way: while the listener is inside the box
// (centre and size in the object's space), placed sounds are heard through the
// zone's reverb preset. Where zones overlap, the smallest one holding the
// listener wins (a wardrobe inside a bedroom); outside every zone the audio
// system's default reverb is used.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace nh {

struct ReverbSettings;

class ReverbZone : public Component {
public:
    std::string preset = "room";
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    bool contains(const glm::vec3& worldPoint) const;
    float volume() const;  // in world units, for choosing between overlapping zones
    // The preset's settings; an unknown name warns once and sounds as the house default.
    const ReverbSettings& settings() const;

    void onEnable() override;
    void onDisable() override;

private:
    mutable std::string warnedFor_;
};

}  // namespace nh
