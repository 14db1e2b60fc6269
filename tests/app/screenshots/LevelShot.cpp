/*
 * Renders one posed view of a scene in a window and returns it as RGBA pixels, with helpers to
 * read and write PNG files. takeShot opens the scene in a World of its own, lets the window loop
 * run and write its screenshot, then reads that file back through loadPicture. A failure comes
 * back as an empty Picture, which callers must check before using the pixels.
 */
#include "LevelShot.h"

#include "app/AllTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/core/World.h"
#include "engine/window/Window.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace nh::test {

Picture takeShot(const Shot& shot, const std::string& file) {
    content::registerAllTypes();
    World world;
    std::string error;
    if (!app::openScene(world, content::Registry::global(), shot.scene, error)) return {};
    const std::string path =
        file.empty() ? (std::filesystem::path(shotDir()) / ("shot-" + std::to_string(::getpid()) + ".png")).string()
                     : file;
    WindowOptions opt;
    opt.width = shot.width;
    opt.height = shot.height;
    opt.maxFrames = 12;  // the pose is set after the first; the rest let lights and switches settle
    opt.fixedFrameRate = true;
    opt.filmGrain = false;
    opt.drawInterface = false;
    opt.renderScale = 1.f;  // 640 x 360 shaded: what the game shades at 1280 x 720
    opt.screenshotPath = path;
    opt.afterFrame = [&](int frame, const WindowFrame&) {
        // The changes are made once. The prepare hook comes last, so it acts on a world already
        // posed and powered.
        if (frame != 1) return;
        app::poseView(world, shot.pose);
        if (shot.power) app::bringPower(world);
        if (shot.prepare) shot.prepare(world);
    };
    if (runWindow(world, opt) != 0) return {};
    Picture p = loadPicture(path);
    // Only the temporary file is removed; a path the caller named stays on disk.
    if (file.empty()) std::filesystem::remove(path);
    return p;
}

Picture loadPicture(const std::string& file) {
    Picture p;
    int n = 0;
    unsigned char* px = stbi_load(file.c_str(), &p.width, &p.height, &n, 4);
    if (!px) return {};
    p.rgba.assign(px, px + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(px);
    return p;
}

bool savePicture(const Picture& p, const std::string& file) {  // RGB: references stay small
    std::vector<unsigned char> rgb;
    rgb.reserve(p.rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) rgb.insert(rgb.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    // The flip flag is global to stb, so it is reset here to keep the top row first.
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(file.c_str(), p.width, p.height, 3, rgb.data(), p.width * 3) != 0;
}

std::string shotDir() {
    // An empty NH_SHOT_DIR counts as unset.
    if (const char* d = std::getenv("NH_SHOT_DIR"); d && *d) return d;
    return std::filesystem::temp_directory_path().string();
}

}  // namespace nh::test
