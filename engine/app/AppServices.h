#pragma once
// Services of the running application: its version, opening a web address with the
// system's opener, quitting, the target frame rate, the screen's sleep time-out and
// garbage collection on request. A plain object; the World owns one.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace nh {

class AppServices {
public:
    // Hands an address to the system; true when the hand-over worked. The default
    // runs `xdg-open <url>` directly (no shell); tests put a recorder in its place.
    using UrlOpener = std::function<bool(const std::string& url)>;

    static constexpr int kPlatformDefaultFrameRate = -1;
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;
    // Longer addresses are refused.
    static constexpr std::size_t kMaxUrlLength = 2048;

    AppServices();
    explicit AppServices(UrlOpener opener);

    void setUrlOpener(UrlOpener opener);
    static UrlOpener systemOpener();

    const std::string& version() const { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }

    // Opens an http or https address (see isOpenableUrl); anything else is refused
    // with a warning. True when the opener took the address.
    bool openUrl(std::string_view url);
    // An absolute http: or https: address (scheme in any letter case) with a host,
    // printable ASCII only (no spaces or control characters), at most kMaxUrlLength.
    static bool isOpenableUrl(std::string_view url);

    // Asks the frame loop to stop after the current frame.
    void quit();
    bool quitRequested() const { return quitRequests_ > 0; }
    int quitRequests() const { return quitRequests_; }

    // Frames per second to aim for; kPlatformDefaultFrameRate (or any value below 1)
    // leaves it to the platform.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Seconds without input before the screen may sleep; kNeverSleep keeps it awake,
    // kSystemSleepSetting follows the device's setting.
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

    // The window's display: fullscreen on the desktop or windowed, and whether frames
    // wait for the display's refresh. A window applies changes before its next frame.
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on) { vsync_ = on; }

    // Memory is managed by ownership, so a collection has nothing to do; requests are
    // counted so that callers can be checked.
    void collectGarbage() { ++garbageCollections_; }
    int garbageCollections() const { return garbageCollections_; }

private:
    std::string version_ = "0.1.0";
    UrlOpener opener_;
    int quitRequests_ = 0;
    int targetFrameRate_ = kPlatformDefaultFrameRate;
    int sleepTimeout_ = kSystemSleepSetting;
    int garbageCollections_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = true;
};

}  // namespace nh
