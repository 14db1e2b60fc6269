/*
 * Ticks unfinished children side by side and keeps each result until the run ends. onStart()
 * clears those results and fixes both policies, so a bound policy that changes mid-run has no
 * effect until the next start; onUpdate() then counts results against them.
 */
#include "engine/bt/Parallel.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/Log.h"

namespace nh::bt {

namespace {
bool validPolicy(const std::string& s) { return s == "all" || s == "one"; }
}  // namespace

void Parallel::declare(Params& p) { p.add("success", success).add("failure", failure); }

void Parallel::validate(Validation& v) const {
    if (!success.isBound() && !validPolicy(success.get())) v.error("success", "must be \"one\" or \"all\"");
    if (!failure.isBound() && !validPolicy(failure.get())) v.error("failure", "must be \"one\" or \"all\"");
}

void Parallel::onStart() {
    results_.assign(childCount(), Status::Running);
    // A bound policy with a bad value falls back to the defaults.
    if (!validPolicy(success.get()) || !validPolicy(failure.get()))
        log::warn("behaviour tree '{}': {} has a policy other than \"one\" or \"all\"; using success all, failure one",
                  context().treeName, label());
    // The opposite comparisons provide the fallback: a bad value reads as "all" for success and
    // "one" for failure.
    successNeedsAll_ = success.get() != "one";
    failureNeedsAll_ = failure.get() == "all";
}

Status Parallel::onUpdate() {
    std::size_t succeeded = 0, failed = 0;
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (results_[i] == Status::Running) results_[i] = child(i).tick();
        if (results_[i] == Status::Success) ++succeeded;
        if (results_[i] == Status::Failure) ++failed;
    }
    std::size_t n = childCount();
    if (failed > 0 && (!failureNeedsAll_ || failed == n)) return Status::Failure;
    if (succeeded > 0 && (!successNeedsAll_ || succeeded == n)) return Status::Success;
    // Reached with mixed results, such as one success and one failure when both policies are
    // "all"; having no children also ends here, since 0 equals 0.
    if (succeeded + failed == n) return Status::Failure;
    return Status::Running;
}

}  // namespace nh::bt
