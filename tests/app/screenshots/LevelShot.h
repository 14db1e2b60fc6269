#pragma once
// Draws one still view of a scene of the build in a window and reads it back.
#include "app/LevelView.h"

#include <functional>
#include <string>
#include <vector>

namespace nh {
class World;
}

namespace nh::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows from the top
    bool empty() const { return rgba.empty(); }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct Shot {
    std::string scene = "scene1";
    app::ViewPose pose;
    bool power = false;
    int width = 640, height = 360;
    // Called once the view is set, before the frames that are drawn (hide an object, ...).
    std::function<void(World&)> prepare;
};

// The picture, also written to `file` when that is not empty; empty when no window could be opened.
Picture takeShot(const Shot& shot, const std::string& file = {});
Picture loadPicture(const std::string& file);
bool savePicture(const Picture& p, const std::string& file);
// Where pictures of this run go: $NH_SHOT_DIR, else the temp folder.
std::string shotDir();

}  // namespace nh::test
