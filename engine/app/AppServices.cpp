#include "engine/app/AppServices.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

// Opening an address is the one place where outside text (an address from a scene
// or the store page) reaches another program, so it is checked strictly: only
// absolute http and https addresses made of printable ASCII are handed on, and they
// are passed as a single argument to the opener, never through a shell.

extern char** environ;

namespace nh {
namespace {

constexpr std::size_t kShownUrlLength = 200;  // of a refused address, in its log line

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool spawnXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warn("Could not open \"{}\": xdg-open could not be started ({})", log::printable(url, kShownUrlLength), std::strerror(rc));
        return false;
    }
    // The opener returns soon, but waiting for it here could hold up a frame; a
    // small thread reaps it so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

AppServices::AppServices() : opener_(systemOpener()) {}

AppServices::AppServices(UrlOpener opener) : opener_(std::move(opener)) {}

void AppServices::setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

AppServices::UrlOpener AppServices::systemOpener() { return spawnXdgOpen; }

bool AppServices::isOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (const char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow ("https:///etc/passwd" has none).
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool AppServices::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log::warn("Refused to open \"{}\": only http and https addresses are opened", log::printable(url, kShownUrlLength));
        return false;
    }
    if (!opener_) {
        log::warn("Could not open \"{}\": no opener is set", log::printable(url, kShownUrlLength));
        return false;
    }
    return opener_(std::string(url));
}

void AppServices::quit() { ++quitRequests_; }

}  // namespace nh
