/*
 * Resolves the /proc/self/exe link and returns its parent folder, or an empty path on failure.
 */
#include "app/module/ProgramFolder.h"

#include <system_error>

namespace nh::app {

std::filesystem::path programFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !self.is_absolute()) return {};
    return self.parent_path();
}

}  // namespace nh::app
