#pragma once
// Initial blackboard values as scene data gives them (loosely typed), in order.
#include "engine/core/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace nh {

struct BlackboardSetting {
    std::string name;
    Value value;
};

struct BlackboardSettings {
    std::vector<BlackboardSetting> entries;

    // Replaces the entry of that name, or adds one.
    void set(std::string name, Value value) {
        for (auto& e : entries)
            if (e.name == name) {
                e.value = std::move(value);
                return;
            }
        entries.push_back({std::move(name), std::move(value)});
    }
};

}  // namespace nh
