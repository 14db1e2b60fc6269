#pragma once
// Texts that multiply when read: for the tests of the content limits and of the
// hostile inputs given to the program.
#include <string>

namespace nh::test {

// Nested copies: each template holds ten copies of the next, eight deep (10^8 objects).
inline std::string templateBomb() {
    std::string yaml = "templates:\n  T0: {name: leaf}\n";
    for (int level = 1; level <= 8; ++level) {
        yaml += "  T" + std::to_string(level) + ": {children: [";
        for (int i = 0; i < 10; ++i) yaml += std::string(i ? ", " : "") + "{template: T" + std::to_string(level - 1) + "}";
        yaml += "]}\n";
    }
    return yaml + "objects:\n  - template: T8\n";
}

// `count` templates, each a child of the next inside `depth` objects of its own.
inline std::string templateChain(int count, int depth = 0) {
    std::string yaml = "templates:\n";
    for (int i = 0; i < count; ++i) {
        yaml += "  C" + std::to_string(i) + ":\n    name: c\n    children:\n";
        std::string indent = "      ";
        for (int d = 0; d < depth; ++d) {
            yaml += indent + "- name: d\n" + indent + "  children:\n";
            indent += "    ";
        }
        yaml += indent + (i ? "- template: C" + std::to_string(i - 1) + "\n" : "- name: end\n");
    }
    return yaml + "objects:\n  - template: C" + std::to_string(count - 1) + "\n";
}

// `head`, then ten lines of aliases that expand to 10^10 nodes.
inline std::string aliasBomb(const std::string& head) {
    std::string bomb = head + "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    char prev = 'a';
    for (char c = 'b'; c <= 'j'; ++c, ++prev) {
        bomb += std::string(1, c) + ": &" + c + " [";
        for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", " : "") + "*" + prev;
        bomb += "]\n";
    }
    return bomb;
}

}  // namespace nh::test
