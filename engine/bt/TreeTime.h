#pragma once
// Tree time sums float frame steps; deadlines compare with this slack so that
// sixty steps of 1/60 s count as one second.
namespace nh::bt {
inline constexpr double kTimeEpsilon = 1e-6;
}
