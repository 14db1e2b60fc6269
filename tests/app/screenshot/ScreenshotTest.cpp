// A scenario's `screenshot` step writes the frame it reaches: offscreen through EGL
// when the run has no window, in a window with --window when a display is there.
// The lamp room shows a lit cube under a dark-red banner on a blue-black background.
#include "app/AllTypes.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Holds what one scenario run leaves behind. The status stays -1 until the runner returns, and
// rgba stays empty when the picture can't be loaded, so check status and size before calling at().
struct Shot {
    int status = -1;
    std::string out, err;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // Pixels lie row by row from the top left, four bytes each, with no bounds check: in a 640
    // wide picture (20, 10) starts at byte (10 * 640 + 20) * 4 = 25680.
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Shot takeLampRoomShot(bool window, const fs::path& file) {
    nh::content::registerAllTypes();
    nh::app::RunOptions options;
    options.window = window;
    options.width = 640;
    options.height = 360;
    std::ostringstream out, err;
    nh::app::ScenarioRunner runner(nh::content::Registry::global(), out, err);
    const std::string yaml = "scene: lamp_room.yaml\nsteps:\n  - frames: 3\n  - screenshot: " + file.string() + "\n";
    Shot shot;
    shot.status = runner.runText(yaml, "shot.yaml", fs::path(NH_SOURCE_DIR) / "content/tests/render", options);
    shot.out = out.str();
    shot.err = err.str();
    int n = 0;
    // The final 4 makes stb expand the file to RGBA whatever it stores; n only receives the file's
    // own channel count and is not used.
    if (unsigned char* px = stbi_load(file.string().c_str(), &shot.width, &shot.height, &n, 4)) {
        shot.rgba.assign(px, px + static_cast<std::size_t>(shot.width) * shot.height * 4);
        stbi_image_free(px);
    }
    return shot;
}

// A failed ASSERT returns from this helper only, so the calling test goes on. The size checks come
// first because at() would otherwise index a picture of another size or an empty one.
void expectTheLampRoom(const Shot& shot) {
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    const unsigned char* cube = shot.at(320, 180);
    EXPECT_GT(cube[0], 150) << "the cube in the middle is lit";
    EXPECT_GT(cube[1], 120);
    const unsigned char* banner = shot.at(20, 10);
    EXPECT_GT(banner[0], 100) << "the banner across the top is dark red";
    EXPECT_LT(banner[1], 40);
    const unsigned char* background = shot.at(20, 340);
    EXPECT_LT(background[0], 40) << "the background elsewhere";
    // Compares blue with red instead of a fixed level, so a very dark background still has to lean
    // to blue.
    EXPECT_GT(background[2], background[0]);
}

// The process id keeps test runs going on at the same time apart. Files of one process share the
// directory, so removing the parent path clears them together.
fs::path tempFile(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("nh_screenshot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(Screenshot, IsTakenOffscreenWithoutAWindow) {
    const fs::path file = tempFile("offscreen.png");
    const Shot shot = takeLampRoomShot(false, file);
    ASSERT_EQ(shot.status, 0) << shot.out << shot.err;
    // Frame 3 follows from the scenario, which steps three frames before its screenshot.
    EXPECT_NE(shot.out.find(R"("view": "offscreen", "size": [640, 360], "frame": 3)"), std::string::npos) << shot.out;
    expectTheLampRoom(shot);
    fs::remove_all(file.parent_path());
}

TEST(Screenshot, IsTakenInAWindowWhenADisplayIsThereAndMatchesTheOffscreenOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path file = tempFile("window.png");
    const Shot shot = takeLampRoomShot(true, file);
    ASSERT_EQ(shot.status, 0) << shot.out << shot.err;
    EXPECT_NE(shot.out.find(R"("view": "window", "size": [640, 360])"), std::string::npos) << shot.out;
    expectTheLampRoom(shot);
    const Shot offscreen = takeLampRoomShot(false, tempFile("offscreen.png"));
    ASSERT_EQ(offscreen.rgba.size(), shot.rgba.size());
    // Counts channel bytes, alpha included, not pixels: of 640 * 360 * 4 = 921600 bytes, fewer
    // than 9216 may be more than 8 levels apart.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); ++i)
        if (std::abs(int(shot.rgba[i]) - int(offscreen.rgba[i])) > 8) ++differing;
    EXPECT_LT(differing, shot.rgba.size() / 100) << "the same scene gives the same picture either way";
    fs::remove_all(file.parent_path());
}

TEST(Screenshot, RefusesAFileThatIsNotAPng) {
    nh::content::registerAllTypes();
    std::ostringstream out, err;
    nh::app::ScenarioRunner runner(nh::content::Registry::global(), out, err);
    const int status = runner.runText("scene: lamp_room.yaml\nsteps:\n  - screenshot: shot.jpg\n", "shot.yaml",
                                      fs::path(NH_SOURCE_DIR) / "content/tests/render", {});
    EXPECT_EQ(status, 2);
    // The position is that of the value: on the third line, "  - screenshot: " takes 16 columns,
    // so shot.jpg starts at column 17.
    EXPECT_EQ(err.str(), "shot.yaml:3:17: 'screenshot' takes a file name ending in .png\n");
}

}  // namespace
