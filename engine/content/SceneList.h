#pragma once
// The build's scene list (content/scenes.yaml): the scenes the game may load by
// name, each with its file, in build order, and the scene the game opens first.
//
//     first: Main
//     scenes:
//       Main: scenes/main.yaml
//       Intro: scenes/intro.yaml
//
// Only names in the list can be loaded; a name is never taken as a file path.
#include "engine/reflect/ContentError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nh::content {

class Registry;

class SceneList {
public:
    struct Entry {
        std::string name;
        std::string file;  // content path
    };

    static std::optional<SceneList> load(const std::filesystem::path& file, const std::string& source,
                                         const Registry& registry, ContentErrors& errors);
    static std::optional<SceneList> parse(std::string_view text, const std::string& source, const Registry& registry,
                                          ContentErrors& errors);

    void add(std::string name, std::string file);
    void setFirst(std::string name) { first_ = std::move(name); }

    // The first scene: the one named by `first`, else the first of the list.
    const std::string& first() const { return first_; }
    const std::vector<Entry>& scenes() const { return scenes_; }
    const Entry* find(std::string_view name) const;
    // The position of the scene in the list, or -1.
    int buildIndex(std::string_view name) const;
    bool empty() const { return scenes_.empty(); }

private:
    std::vector<Entry> scenes_;
    std::string first_;
};

}  // namespace nh::content
