/*
 * Advances a coroutine by one resume, turning an exception kept in its promise into a log line and
 * an ended routine.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Log.h"

namespace nh {

bool Routine::moveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    if (auto err = handle_.promise().error) {
        handle_.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            log::error("Routine failed: {}", e.what());
        } catch (...) {
            log::error("Routine failed");
        }
        // Clears the handle too, so later calls return false at once.
        destroy();
        return false;
    }
    return !handle_.done();
}

}  // namespace nh
