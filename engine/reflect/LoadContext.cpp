/*
 * Turns a failed registry load into an error at the asking node, using the registry's text; the
 * caller still gets null.
 */
#include "engine/reflect/LoadContext.h"

#include "engine/reflect/Registry.h"

namespace nh::content {

std::shared_ptr<const void> LoadContext::loadAsset(const Node& at, std::type_index type, const std::string& path) {
    std::string err;
    auto a = registry().loadAsset(type, path, err);
    if (!a) error(at, err);
    return a;
}

}  // namespace nh::content
