#pragma once
// An object that reports itself to analytics under `eventKey` (an event of that
// name on the engine's analytics channel).
#include "engine/core/Component.h"

#include <string>

namespace game {

class AnalyticEventSender : public nh::Component {
public:
    std::string eventKey;

    virtual void OnSendEventKey();
};

}  // namespace game
