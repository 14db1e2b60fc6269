#pragma once
// A scene load or unload in progress. Progress runs from 0 to 0.9 while the
// scene is read and built and becomes 1 when it is done (on a later frame than
// the request); a failed operation is done with its errors and leaves every
// loaded scene as it was.
#include "engine/reflect/ContentError.h"

#include <functional>
#include <string>
#include <vector>

namespace nh {
class Scene;
}

namespace nh::content {

class SceneOperation {
public:
    const std::string& sceneName() const { return sceneName_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const ContentErrors& errors() const { return errors_; }
    // The loaded scene once done (nullptr for an unload or a failure).
    Scene* scene() const { return scene_; }
    // Called once when the operation is done (at once if it already is).
    void onCompleted(std::function<void(SceneOperation&)> fn) {
        if (done_)
            fn(*this);
        else
            completed_.push_back(std::move(fn));
    }

private:
    friend class SceneLoader;
    void finish(bool ok) {
        done_ = true;
        failed_ = !ok;
        if (ok) progress_ = 1.f;
        auto fns = std::move(completed_);
        completed_.clear();
        for (auto& fn : fns) fn(*this);
    }

    std::string sceneName_;
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
    ContentErrors errors_;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(SceneOperation&)>> completed_;
};

}  // namespace nh::content
