#pragma once
// Values as text and from documents: the JSON form the scenario runner prints,
// equality that treats numbers as numbers (2 equals 2.0) and a list of numbers
// as the vector it spells, and the Value a document node stands for.
#include "engine/core/Value.h"
#include "engine/reflect/Node.h"

#include <string>

namespace nh::content {

// JSON: null, true, 3, 0.5, "text", [1, 2, 3]; an object as its path; vectors as lists.
std::string toJson(const Value& v);
std::string jsonQuote(std::string_view text);

bool sameValue(const Value& a, const Value& b);
// Numbers and vectors within `tolerance` (per component); anything else must be the same.
bool nearValue(const Value& a, const Value& b, double tolerance);

// Unquoted scalars become numbers, flags or null when they read as such; quoted ones stay text.
Value valueFromNode(const Node& n);

}  // namespace nh::content
