/*
 * Runs the default opener of AppServices against a shell script named xdg-open, so no browser is
 * started. The fixture points PATH at a fresh temporary folder; a test then installs the script or
 * leaves the folder empty to provoke the failure. The script records its arguments in a file,
 * which the test waits for and compares.
 */
#include "engine/app/AppServices.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Puts a stand-in `xdg-open` first on PATH for the life of the fixture.
class FakeOpener : public testing::Test {
protected:
    // mkdtemp fills in the X's in place, hence the writable string. PATH is replaced, not
    // extended, so an xdg-open installed on the machine cannot be found.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nh-opener-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void installScript() {
        const fs::path script = dir_ / "xdg-open";
        // The record is written under another name and then renamed, so the awaited file never
        // appears half written. mv needs its full path because PATH holds only the temporary
        // folder.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir_ / "out.tmp").string()
                              << "\"\n/bin/mv \"" << (dir_ / "out.tmp").string() << "\" \"" << out().string() << "\"\n";
        chmod(script.c_str(), 0755);
    }
    fs::path out() const { return dir_ / "args"; }
    // Waits at most 500 times 10 ms, about 5 s. If no file appears, the result is an empty string
    // and the comparison fails instead of hanging.
    std::string waitForOutput() const {
        // The opener runs on its own; give it a generous while to write its record.
        for (int i = 0; i < 500 && !fs::exists(out()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    std::optional<std::string> oldPath_;
};

TEST_F(FakeOpener, SystemOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    installScript();
    nh::AppServices app;
    // Holds characters a shell would act on: a semicolon, a variable, two command substitutions
    // and both kinds of quote.
    const std::string url = "https://example.com/?a=1;touch${IFS}x&b=$(id)'\"`id`";
    EXPECT_TRUE(app.openUrl(url));
    // The first line is the argument count; a split address would give more than 1, and an
    // expanded one would differ in the second line.
    EXPECT_EQ(waitForOutput(), "1\n" + url + "\n");
}

TEST_F(FakeOpener, MissingSystemOpenerIsReportedNotFatal) {
    // installScript() is not called, so PATH leads to a folder without xdg-open.
    nh::AppServices app;
    nh::LogCapture cap;
    EXPECT_FALSE(app.openUrl("https://example.com"));
    EXPECT_TRUE(cap.containsSubstring("xdg-open could not be started"));
}

}  // namespace
