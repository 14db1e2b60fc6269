#pragma once
// A small component for driving scenarios: it counts, reads input and the stored
// preferences, and says things in the log.
#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

namespace scenario_test {

struct Counter : nh::Component {
    int count = 0;
    int keyPresses = 0;
    int mode = -1;
    glm::vec2 stick{0.f};
    int fingers = 0;           // fingers on the screen in the last frame
    glm::vec2 spread{0.f};     // the distance between the first two of them
    nh::Observable<int> lives{3};
    static inline int total = 0;

    void onStart() override;
    void onUpdate() override;
    void Add(int n) { count += n; total += n; }
    void Say(const std::string& text);
    void Hurt() { lives.setValue(lives.value() - 1); }
    bool Take(int n);  // takes n from count when it has that many
    std::string Name() const { return "counter " + std::to_string(count); }
    void Music(const std::string& clip);  // fades in over 0.1 s, out over 0.05 s when replaced
    void StopMusic(float fadeSeconds);
    void MusicVolume(float volume);
};

// Registers Counter with the global registry (again: registering replaces).
void registerScenarioTestTypes();

}  // namespace scenario_test
