/*
 * Builds navigation meshes from small box rooms and checks what they answer: whole and partial
 * paths, snapped points, moves held to the surface, volumes closed and opened again, and meshes
 * kept on disk. Geometry is gathered in a NavGeometry, build turns its vertices and indices into a
 * mesh, and the queries come after that, since a path asked of a mesh that failed to build has the
 * status None. The expected numbers follow from the box sizes and the clearance kept from walls
 * and edges.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/reflect/DocumentCache.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace nh {
namespace {

// Does the segment a-b cross the rectangle [lo, hi] on the ground plane (x, z)?
bool crossesRect(glm::vec3 a, glm::vec3 b, glm::vec2 lo, glm::vec2 hi) {
    // Takes 101 samples, both ends included: a 10 m segment is tested every 0.1 m, fine enough for
    // the 12.8 x 1.8 m rectangle used below.
    for (int i = 0; i <= 100; ++i) {
        const glm::vec3 p = glm::mix(a, b, float(i) / 100.f);
        // The y of lo and hi holds z. The comparisons are strict, so a point on the border counts
        // as outside.
        if (p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y) return true;
    }
    return false;
}

// A 20 x 20 m floor (top at y = 0) with a wall from x = -6 to 6 across z = 0.
NavGeometry roomWithWall(bool wall = true) {
    NavGeometry g;
    // Boxes are given by centre and half extents: the floor spans y = -1 to 0, the wall y = 0 to 2
    // and z = -0.5 to 0.5.
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    if (wall) g.addBox({0, 1, 0}, {6, 1, 0.5f});
    return g;
}

TEST(NavMeshData, PathGoesAroundAnObstacle) {
    NavMeshData nav;
    const NavGeometry g = roomWithWall();
    ASSERT_TRUE(nav.build(g.vertices(), g.indices(), {}));
    EXPECT_GT(nav.polygonCount(), 0);

    const glm::vec3 from{0, 0, -5}, to{0, 0, 5};
    const NavPath path = nav.findPath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.f, 0.2f);
    // Around an end of the wall, keeping the agent's radius from it.
    const float around = 2.f * std::sqrt(6.5f * 6.5f + 5.f * 5.f);
    // Two straight legs past (6.5, 0) are 8.2 m each, so the length must lie between 16.4 and 18.4
    // m; through the wall it would be 10 m.
    EXPECT_GT(path.length(), around);
    EXPECT_LT(path.length(), around + 2.f);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(crossesRect(path.corners[i - 1], path.corners[i], {-6.4f, -0.9f}, {6.4f, 0.9f}))
            << "segment " << i << " runs through the wall or within the agent radius of it";
        EXPECT_NEAR(path.corners[i].y, 0.f, 0.02f);
    }
}

TEST(NavMeshData, NearestPointSnapsOntoTheWalkableSurface) {
    NavMeshData nav;
    const NavGeometry g = roomWithWall();
    ASSERT_TRUE(nav.build(g.vertices(), g.indices(), {}));

    const auto above = nav.nearest({3, 1.5f, -4});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->position.y, 0.f, 0.02f) << "on the floor, not a voxel above it";
    EXPECT_NEAR(above->position.x, 3.f, 1e-3f);
    EXPECT_NE(above->polygon, 0u);

    const auto inWall = nav.nearest({0, 0, 0.2f});
    ASSERT_TRUE(inWall);
    // 0.9 is the wall's half depth of 0.5 plus 0.4 m of clearance; abs accepts either side.
    EXPECT_GE(std::abs(inWall->position.z), 0.9f) << "outside the wall and its clearance";

    EXPECT_FALSE(nav.nearest({50, 0, 50})) << "nothing within the search box";
}

TEST(NavMeshData, RebuildReplacesTheMeshAndStalesItsPolygons) {
    NavMeshData nav;
    const NavGeometry walled = roomWithWall(true);
    ASSERT_TRUE(nav.build(walled.vertices(), walled.indices(), {}));
    const std::uint32_t before = nav.version();
    const auto p = nav.nearest({0, 0, -5});
    ASSERT_TRUE(p);

    const NavGeometry open = roomWithWall(false);
    ASSERT_TRUE(nav.build(open.vertices(), open.indices(), {}));
    EXPECT_NE(nav.version(), before);
    const NavPath path = nav.findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u) << "nothing left in the way";

    // A point found on the old mesh still moves: it is snapped onto the new one first.
    const NavPoint moved = nav.moveAlongSurface(*p, {0, 0, -4});
    EXPECT_NEAR(moved.position.z, -4.f, 0.05f);
}

TEST(NavMeshData, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    NavMeshData nav;
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {5, 0.5f, 5});
    g.addBox({12, -0.5f, 0}, {3, 0.5f, 3});  // an island 4 m away
    ASSERT_TRUE(nav.build(g.vertices(), g.indices(), {}));
    const NavPath path = nav.findPath({0, 0, 0}, {12, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    // The floor ends at x = 5 and the mesh stops short of that edge; the lower bound shows that
    // the path still heads for the island.
    EXPECT_LT(path.corners.back().x, 5.f);
    EXPECT_GT(path.corners.back().x, 3.5f);
}

TEST(NavMeshData, MoveAlongSurfaceStopsAtTheEdgeAndFollowsTheHeight) {
    NavMeshData nav;
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {5, 0.5f, 5});
    const glm::quat tilt = glm::angleAxis(glm::radians(15.f), glm::vec3(0, 0, 1));
    // The centre is solved so that the box's local point (-5, 0.5, 0), the low end of its top
    // face, lands on the floor's edge at (5, 0, 0).
    g.addBox(glm::vec3(5, 0, 0) - tilt * glm::vec3(-5, 0.5f, 0), {5, 0.5f, 3}, tilt);  // a ramp up along +x
    ASSERT_TRUE(nav.build(g.vertices(), g.indices(), {}));

    const auto start = nav.nearest({0, 0, 0});
    ASSERT_TRUE(start);
    // The target's y of 0 lies under the ramp, so the height has to come from the surface: 3 m
    // along at 15 degrees, about 0.8 m.
    const NavPoint up = nav.moveAlongSurface(*start, {8, 0, 0});
    EXPECT_NEAR(up.position.x, 8.f, 0.05f);
    EXPECT_NEAR(up.position.y, 3.f * std::tan(glm::radians(15.f)), 0.25f);

    const NavPoint edge = nav.moveAlongSurface(*start, {0, 0, -20});
    EXPECT_GT(edge.position.z, -5.f) << "kept on the mesh";
    EXPECT_LT(edge.position.z, -4.f);
}

TEST(NavMeshData, NothingWalkableBuildsNoMesh) {
    NavMeshData nav;
    LogCapture cap;
    NavGeometry wall;
    wall.addBox({0, 5, 0}, {0.05f, 5, 5});  // a thin wall: no floor to stand on
    // The wall's top is only 0.1 m wide. A failed build has to leave the mesh not ready, with
    // queries that still answer.
    EXPECT_FALSE(nav.build(wall.vertices(), wall.indices(), {}));
    EXPECT_FALSE(nav.ready());
    EXPECT_EQ(nav.findPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::None);
    EXPECT_FALSE(nav.build({}, {}, {}));
    EXPECT_TRUE(cap.contains("navmesh: no triangles to build from"));
}

TEST(NavMeshData, AgentSizesBeyondAnyGridAreHeldWithinIt) {
    // Sizes set in a scene become counts of cells; these are beyond any int.
    const NavGeometry g = roomWithWall(false);
    NavBuildSettings tall;
    // Converting a float outside the range of int is undefined in C++, so sizes like these have to
    // be limited before they become cell counts.
    tall.agentHeight = -1e30f;
    tall.agentMaxClimb = 1e30f;
    NavMeshData nav;
    EXPECT_TRUE(nav.build(g.vertices(), g.indices(), tall));
    EXPECT_EQ(nav.findPath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Complete);

    NavBuildSettings wide;
    wide.agentRadius = 1e30f;  // wider than the room: nothing is left to walk on
    LogCapture cap;
    EXPECT_FALSE(nav.build(g.vertices(), g.indices(), wide));
}

}  // namespace
}  // namespace nh

namespace nh {
namespace {

// Wall ends at x = +-6 leave the only ways round; a volume over the west way can
// close it and open it again without a new build.
TEST(NavMeshData, AClosedVolumeIsGoneRoundOrEndsThePathAndOpensAgainWithoutABuild) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    g.addBox({0, 1, 0}, {6, 1, 0.5f});     // the middle wall
    g.addBox({8.f, 1, 0}, {2, 1, 0.5f});   // the east way is walled up
    // Covers x = -10 to -6 and z = -1 to 1, the whole gap the two walls leave.
    const NavVolume westWay{{-8.f, 0.5f, 0.f}, {2.f, 1.f, 1.f}};
    NavMeshData nav;
    ASSERT_TRUE(nav.build(g.vertices(), g.indices(), {}, std::span(&westWay, 1)));
    // Without polygons of its own, closing the volume would change nothing and the checks below
    // would lose their meaning.
    ASSERT_GT(nav.volumePolygonCount(0), 0);
    const std::uint32_t version = nav.version();
    const glm::vec3 from{0, 0, -5}, to{0, 0, 5};
    EXPECT_EQ(nav.findPath(from, to).status, NavPathStatus::Complete);

    nav.setVolumePassable(0, false);
    EXPECT_FALSE(nav.volumePassable(0));
    const NavPath blocked = nav.findPath(from, to);
    EXPECT_EQ(blocked.status, NavPathStatus::Partial);
    ASSERT_FALSE(blocked.corners.empty());
    EXPECT_LT(blocked.corners.back().z, -0.5f) << "it ends before the closed way";
    const auto start = nav.nearest({-6.5f, 0, -2.f});
    ASSERT_TRUE(start);
    // The start is 1 m in front of the volume and the target beyond it, so the move has to end at
    // the volume's edge, z = -1, with 5 cm of slack.
    EXPECT_LT(nav.moveAlongSurface(*start, {-8.f, 0, 3.f}).position.z, -1.f + 0.05f) << "nor moves into it";

    nav.setVolumePassable(0, true);
    EXPECT_EQ(nav.findPath(from, to).status, NavPathStatus::Complete);
    EXPECT_EQ(nav.version(), version) << "nothing was built again";
}

}  // namespace
}  // namespace nh

namespace nh {
namespace {

// What a built mesh answers: polygons, the volume's polygons, a path with the volume
// open and closed, a snapped point.
std::string answers(NavMeshData& nav) {
    std::ostringstream out;
    out << nav.polygonCount() << " " << nav.volumePolygonCount(0) << ";";
    for (bool open : {true, false}) {
        nav.setVolumePassable(0, open);
        const NavPath p = nav.findPath({0, 0, -5}, {0, 0, 5});
        out << int(p.status) << ":";
        for (const glm::vec3& c : p.corners) out << c.x << "," << c.y << "," << c.z << " ";
    }
    // Opened again so that the snapped point is asked of the mesh in its open state.
    nav.setVolumePassable(0, true);
    if (const auto n = nav.nearest({3.f, 2.f, 3.f})) out << n->position.x << "," << n->position.y << "," << n->position.z;
    return out.str();
}

TEST(NavMeshData, AMeshBuiltAgainFromTheSameInputsComesFromTheCacheAndAnswersAsTheBuiltOne) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nh-navcache-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    auto& cache = content::DocumentCache::standard();
    // The standard cache is shared, so its folder is remembered here and put back at the end.
    const auto before = cache.folder();
    cache.setFolder(pattern);
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    g.addBox({0, 1, 0}, {6, 1, 0.5f});
    g.addBox({8.f, 1, 0}, {2, 1, 0.5f});
    const NavVolume westWay{{-8.f, 0.5f, 0.f}, {2.f, 1.f, 1.f}};
    // Each call uses a new NavMeshData, so only the cache carries a mesh over. EXPECT is needed
    // here: gtest's ASSERT macros return without a value, which a lambda with a result cannot do.
    auto build = [&](const NavBuildSettings& settings = {}) {
        NavMeshData nav;
        EXPECT_TRUE(nav.build(g.vertices(), g.indices(), settings, std::span(&westWay, 1)));
        return answers(nav);
    };

    const std::string built = build();
    std::vector<std::filesystem::path> kept;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(pattern) / "navmesh")) kept.push_back(e);
    ASSERT_EQ(kept.size(), 1u) << "the built mesh is kept";
    EXPECT_EQ(build(), built) << "from the cache";

    NavBuildSettings wider;
    wider.agentRadius = 1.f;
    EXPECT_NE(build(wider), built) << "other settings are another mesh";

    // Damaged: the result stays, and the kept mesh is written anew.
    std::string good;
    {
        std::ifstream in(kept[0], std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty file, a stub, half, and all but the last byte. Each round cuts the good copy read
    // above, not what the round before left.
    for (std::size_t cut : {std::size_t(0), std::size_t(20), good.size() / 2, good.size() - 1}) {
        std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << good.substr(0, cut);
        EXPECT_EQ(build(), built) << "cut at " << cut;
    }
    std::string flipped = good;
    // One flipped bit keeps the length right, so the size alone cannot give the damage away.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << flipped;
    EXPECT_EQ(build(), built);
    {
        std::ifstream in(kept[0], std::ios::binary);
        // Equal bytes show that the damaged file was replaced and that a new build writes the same
        // mesh.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), good);
    }
    cache.setFolder(before);
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace nh
