#pragma once
// Marks an item for reporting when it is picked up; reports under its object's name.
#include "game/monetization/AnalyticEventSender.h"

namespace game {

class AnalyticEventItem : public AnalyticEventSender {
public:
    void onStart() override;
    void OnSendEventKey() override;
};

}  // namespace game
