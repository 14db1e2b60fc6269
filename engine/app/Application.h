#pragma once
// The world's application services. In headless runs and tests addresses are
// only logged and recorded ("Open URL: ..."); the window frontend installs the
// system opener.
#include "engine/app/AppServices.h"
#include "engine/core/EngineSystem.h"

#include <string>
#include <vector>

namespace nh {

class World;

class Application : public EngineSystem, public AppServices {
public:
    explicit Application(World&);
    SystemOrder order() const override { return SystemOrder::Services; }
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void useSystemOpener();

private:
    std::vector<std::string> opened_;
};

// The current world's services.
Application& application();

}  // namespace nh
