#pragma once
// A routine as the scheduler sees it: a sequence of steps, each of which says
// what to wait for before the next one.
#include "engine/routines/Wait.h"

#include <stdexcept>

namespace nh {

class Enumerator {
public:
    virtual ~Enumerator() = default;
    // Takes one step; false when the routine has ended.
    virtual bool moveNext() = 0;
    // The wait yielded by the last step.
    virtual Wait current() const = 0;
    // Starting over is not supported by routines in general.
    virtual void reset() { throw std::logic_error("resetting a routine is not supported"); }
};

}  // namespace nh
