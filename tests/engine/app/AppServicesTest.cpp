/*
 * Checks which addresses AppServices hands to its opener function, what it logs when it refuses
 * one, and how it counts quit and collection requests. Recorder takes the place of the real
 * opener, so nothing is launched: its list shows what got through, and its answer comes back as
 * the result of openUrl. LogCapture collects the warnings, which must stay on one line even when
 * the address holds control characters.
 */
#include "engine/app/AppServices.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nh::AppServices;
using nh::LogCapture;

struct Recorder {
    std::vector<std::string> opened;
    bool answer = true;
    // The returned function keeps a pointer to this Recorder, so the Recorder must outlive the
    // AppServices and stay where it is. The answer is read at each call, so it can still be
    // changed after opener() was called.
    AppServices::UrlOpener opener() {
        return [this](const std::string& url) {
            opened.push_back(url);
            return answer;
        };
    }
};

TEST(AppServices, OpensHttpAndHttpsAddressesExactlyAsGiven) {
    Recorder rec;
    AppServices app(rec.opener());
    const std::vector<std::string> accepted = {
        "https://play.example.com/store/apps/details?id=com.nighthouse.game",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/Path",
        "HtTp://example.com:8080/a%20b#frag",
        "https://user@example.com/?q=1&r=2",
    };
    for (const std::string& url : accepted) EXPECT_TRUE(app.openUrl(url)) << url;
    EXPECT_EQ(rec.opened, accepted);
}

TEST(AppServices, RefusesEverythingElseWithAWarning) {
    // The prefix alone has 20 characters, so this address is 20 over the limit whatever
    // kMaxUrlLength is, while being well formed otherwise.
    const std::string tooLong = "https://example.com/" + std::string(AppServices::kMaxUrlLength, 'a');
    const std::vector<std::string> refused = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/file",
        "https://x y",
        " https://example.com",
        "https://example.com ",
        "https://example.com/\nline",
        "https://example.com/\x7f",
        "https://exa\xc3\xa9mple.com",
        "https:",
        "https://",
        "https:///etc/passwd",
        "https:example.com",
        "mailto:someone@example.com",
        "httpsx://example.com",
        "//example.com",
        "intent://scan/#Intent;scheme=zxing;end",
        tooLong,
    };
    Recorder rec;
    AppServices app(rec.opener());
    for (const std::string& url : refused) {
        // A fresh capture for each address, so the single line expected below belongs to this
        // refusal and not to an earlier one.
        LogCapture cap;
        EXPECT_FALSE(app.openUrl(url)) << url;
        ASSERT_EQ(cap.lines().size(), 1u) << url;
        EXPECT_EQ(cap.lines()[0].level, nh::LogLevel::Warning);
        EXPECT_NE(cap.lines()[0].text.find("only http and https addresses are opened"), std::string::npos);
    }
    EXPECT_TRUE(rec.opened.empty());
}

TEST(AppServices, RefusalLogLineCannotBeForged) {
    AppServices app([](const std::string&) { return true; });
    LogCapture cap;
    // Written raw, the newline would start a second line that reads like a log entry of its own.
    // It has to appear as the four characters \x0a instead.
    app.openUrl("javascript:x\nW Everything is fine");
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].text.find('\n'), std::string::npos);
    EXPECT_TRUE(cap.containsSubstring("javascript:x\\x0aW Everything is fine"));
}

TEST(AppServices, ReportsAnOpenerThatFails) {
    Recorder rec;
    // An acceptable address still reaches the opener once; its false is then passed on to the
    // caller.
    rec.answer = false;
    AppServices app(rec.opener());
    EXPECT_FALSE(app.openUrl("https://example.com"));
    EXPECT_EQ(rec.opened.size(), 1u);

    // Calling an empty std::function throws std::bad_function_call, so openUrl has to test for it
    // first and report failure.
    AppServices none{AppServices::UrlOpener{}};
    LogCapture cap;
    EXPECT_FALSE(none.openUrl("https://example.com"));
    EXPECT_TRUE(cap.containsSubstring("no opener is set"));
}

TEST(AppServices, QuitAndCollectionRequestsAreCounted) {
    AppServices app([](const std::string&) { return true; });
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    // Repeated requests add up rather than merge, so two calls give a count of 2.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.quitRequests(), 2);
    EXPECT_EQ(app.garbageCollections(), 0);
    app.collectGarbage();
    EXPECT_EQ(app.garbageCollections(), 1);
}

}  // namespace
