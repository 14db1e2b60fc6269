/*
 * Builds the table of step kinds and finds one by name, and offers the shape tests for step
 * values. The table is filled once, on first use.
 */
#include "app/scenario/StepTable.h"

#include "engine/content/ValueText.h"

namespace nh::app {

const StepTable& stepTable() {
    // Static, so the StepKind pointers findStep hands out stay valid between calls.
    static const StepTable table = [] {
        StepTable t;
        addWorldSteps(t);
        addInputSteps(t);
        addExpectSteps(t);
        return t;
    }();
    return table;
}

const StepKind* findStep(std::string_view name) {
    // The first match wins if two kinds share a name.
    for (const StepKind& k : stepTable())
        if (name == k.name) return &k;
    return nullptr;
}

namespace shape {

// Quoted digits count as text, so "5" in quotes is no number.
bool isNumber(const content::Node& n) { return n.isScalar() && !n.quoted && content::valueFromNode(n).isNumber(); }

bool isPair(const content::Node& n) {
    return n.isList() && n.items.size() == 2 && isNumber(n.items[0]) && isNumber(n.items[1]);
}

// Tests nothing itself: check with isNumber first, and with isPair before pair(), which reads
// items 0 and 1 directly.
double number(const content::Node& n) { return content::valueFromNode(n).asDouble(); }

glm::vec2 pair(const content::Node& n) {
    return {static_cast<float>(number(n.items[0])), static_cast<float>(number(n.items[1]))};
}

}  // namespace shape

}  // namespace nh::app
