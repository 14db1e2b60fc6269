#pragma once
// A parsed content document: scalars, lists and maps, each knowing its line and
// column in the file. Scene files and asset files are read into this tree (with
// their size, depth and node limits checked) before anything is built from them,
// so the rest of the pipeline never touches the YAML library.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nh::content {

struct MapEntry;

struct Node {
    enum class Kind { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    std::string scalar;                               // text of a scalar
    bool quoted = false;                              // the scalar was written in quotes (always text)
    std::vector<Node> items;                          // list items
    std::vector<MapEntry> map;                        // map entries in file order
    int line = 0;                                     // 1-based; 0 when unknown
    int column = 0;
    int keyLine = 0;                                  // of a map's value: where its key is
    int keyColumn = 0;

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isList() const { return kind == Kind::List; }
    bool isMap() const { return kind == Kind::Map; }
    // The entry of a map with this key, or nullptr.
    const Node* get(std::string_view key) const;
    std::size_t size() const;
};

// A key and its value (named like a pair's members, so `auto& [key, value]` reads them).
struct MapEntry {
    std::string first;
    Node second;
};

// Out of the class body: the entries need Node complete.
inline const Node* Node::get(std::string_view key) const {
    if (kind != Kind::Map) return nullptr;
    for (auto& entry : map)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

inline std::size_t Node::size() const {
    return kind == Kind::List ? items.size() : kind == Kind::Map ? map.size() : 0;
}

// A node as an error names it: "a list", "a map", "nothing" or its quoted text
// (cut after 40 characters).
inline std::string describe(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Null: return "nothing";
        case Node::Kind::List: return "a list";
        case Node::Kind::Map: return "a map";
        case Node::Kind::Scalar: break;
    }
    std::string s = n.scalar.size() > 40 ? n.scalar.substr(0, 40) + "..." : n.scalar;
    return "'" + s + "'";
}

}  // namespace nh::content
