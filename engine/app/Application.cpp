/*
 * Starts with an opener that records, logs and reports success, so openedUrls() lists the
 * addresses openUrl accepted until another opener is set.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace nh {

Application::Application(World&) {
    setUrlOpener([this](const std::string& url) {
        opened_.push_back(url);
        log::info("Open URL: {}", url);
        return true;
    });
}

void Application::useSystemOpener() { setUrlOpener(systemOpener()); }

Application& application() { return world().system<Application>(); }

}  // namespace nh
