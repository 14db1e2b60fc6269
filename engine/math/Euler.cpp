#include "engine/math/Euler.h"

#include <cmath>

// Angles (x, y, z) build the rotation R = Ry * Rx * Rz: roll about +z first, then
// pitch about +x, then yaw about +y. Written out (rows), with c = cos and s = sin:
//
//   [ cy cz + sy sx sz   -cy sz + sy sx cz   sy cx ]
//   [ cx sz              cx cz               -sx   ]
//   [ -sy cz + cy sx sz  sy sz + cy sx cz    cy cx ]
//
// so sx = -R12, y = atan2(R02, R22), z = atan2(R10, R11). When cx is near zero
// (looking straight up or down) y and z turn about the same axis; the whole turn
// then goes into y and z reads 0. The read-back works in double precision and
// switches to the pole form only when cx is below 2e-4 (within about 0.01 degrees of
// straight up or down): there the general form's y and z are ruled by the rounding
// of a float input, while the pole form's error grows with cx; both stay within
// about 0.03 degrees at the switch.

namespace nh::math {

glm::quat fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;  // z applied first, then x, then y
}

float wrapDegrees(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 360.f) a -= 360.f;
    return a + 0.f;  // turns -0 into +0
}

glm::vec3 toEuler(const glm::quat& qIn) {
    glm::dquat q(qIn.w, qIn.x, qIn.y, qIn.z);
    const double len = glm::length(q);
    if (!(len > 1e-12) || !std::isfinite(len)) return {0.f, 0.f, 0.f};
    q /= len;
    // glm is column-major: m[col][row].
    const glm::dmat3 m = glm::mat3_cast(q);
    const double sinX = -m[2][1];
    const double cosX = std::hypot(m[0][1], m[1][1]);
    const double x = std::atan2(sinX, cosX);
    double y, z;
    if (cosX > 2e-4) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    return {wrapDegrees(static_cast<float>(glm::degrees(x))),
            wrapDegrees(static_cast<float>(glm::degrees(y))),
            wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

}  // namespace nh::math
