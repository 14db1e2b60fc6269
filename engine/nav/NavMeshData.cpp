// NavMeshData: one Recast tile over the whole geometry, queried with Detour.
//
// Build pipeline (Recast 1.5): rasterise the triangles into a voxel heightfield,
// drop spans the agent cannot stand on (low ceilings, ledges), erode the walkable
// area by the agent radius, split it into watershed regions, trace their contours,
// turn them into convex polygons (up to six corners) with a detail mesh for the
// heights, and hand the result to Detour. Every polygon gets flag 1: the default
// query filter rejects polygons without flags.
//
// Volumes (doorways) are marked on the walkable area before the regions are built,
// volume i with area id i + 1, so each gets polygons of its own that do not reach
// beyond it. Closing a volume adds the closed flag to its polygons, which the
// query filter excludes: paths and moves along the surface then go round it or
// stop at it, and nothing is built again.
//
// The grid is capped at kMaxCells cells; larger geometry is built with coarser
// cells (with a warning) rather than running out of memory.
#include "engine/nav/NavMeshData.h"

#include "engine/math/Vectors.h"

#include "engine/core/Log.h"
#include "engine/reflect/DocumentCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace nh {

// Polygon references are passed as std::uint32_t outside the Detour calls, so a Detour built with
// 64-bit references must fail here rather than lose bits.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "Detour is expected with 32-bit polygon references");
// Vertex arrays are handed to Recast as flat floats, and single vectors to Detour as the address
// of x; both need three floats without padding.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float));

namespace {

// A longer corridor is cut at this many polygons, counted from the start. Its last polygon is then
// not the goal's, so findPath reports it as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxQueryNodes = 4096;
constexpr long long kMaxCells = 4096LL * 4096LL;
constexpr unsigned short kWalkableFlag = 1;
// Kept beside the walkable flag, not in place of it: an open polygon has flags 1, a closed one 3.
constexpr unsigned short kClosedFlag = 2;

// Routes Recast's error lines to the engine log.
class BuildContext : public rcContext {
public:
    // Passing true turns the context's logging on; without it doLog is not called.
    BuildContext() : rcContext(true) {}
    // Read at the end of a build: a mesh that came with errors is not stored in the cache.
    int errors = 0;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category != RC_LOG_ERROR) return;
        ++errors;
        log::warn("navmesh: {}", msg);
    }
};

// Copies the value's memory as it is, so it suits plain numbers only, not types that hold pointers
// or padding.
template <typename T>
void appendBytes(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What a build depends on, as bytes: the cooked mesh is kept under their hash.
std::string buildKey(std::span<const glm::vec3> vertices, const std::vector<int>& tris, const NavBuildSettings& s,
                     std::span<const NavVolume> volumes) {
    // The constants inside build(), such as region sizes and edge length, are not in the key. A
    // change to them or to the build steps needs a new prefix here, or meshes cached before it are
    // still taken.
    std::string key = "navmesh 1 ";
    appendBytes(key, DT_NAVMESH_VERSION);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        appendBytes(key, f);
    for (const glm::vec3& v : vertices)
        for (int i = 0; i < 3; ++i) appendBytes(key, v[i]);
    appendBytes(key, tris.size());
    key.append(reinterpret_cast<const char*>(tris.data()), tris.size() * sizeof(int));
    // Only the shape of a volume counts. Whether it is passable is set on the polygons after
    // loading, so opening or closing a doorway does not change the key.
    for (const NavVolume& b : volumes)
        for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                        b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z})
            appendBytes(key, f);
    return key;
}

// One deleter with an overload for each Recast type, so that every early return in build() frees
// what was allocated up to there.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastFree>;

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

}  // namespace

// Keeps the Detour types out of the header. The mesh and the query are set together by take() and
// dropped together by clear(), so ready() needs to look at the query alone.
struct NavMeshData::Impl {
    // The query refers to the mesh: it is declared after it and goes first.
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    dtQueryFilter filter;
    int polygons = 0;
    std::uint32_t version = 0;
    // A volume's list stays empty when its box touched no walkable ground.
    std::vector<std::vector<dtPolyRef>> volumePolys;  // by volume
    std::vector<bool> volumeOpen;

    // Zero is Detour's null reference. The check is only against the current mesh's numbering,
    // which a reference from an earlier mesh may happen to fit, so holders of a NavPoint compare
    // version() as well, as NavMeshAgent does.
    bool validRef(std::uint32_t ref) const { return mesh && ref != 0 && mesh->isValidPolyRef(ref); }
};

// With no corners or a single one the loop does not run and the length is 0.
float NavPath::length() const {
    float total = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

// A polygon passes the filter when it has an included flag and no excluded one: flags 1 pass,
// flags 3 do not. Every query uses this one filter.
NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkableFlag);
    impl_->filter.setExcludeFlags(kClosedFlag);
}

NavMeshData::~NavMeshData() = default;

// The query points into the mesh and so is freed first. The version grows even if there was
// nothing to clear; since build() starts here, a failed build also changes it.
void NavMeshData::clear() {
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
    impl_->volumePolys.clear();
    impl_->volumeOpen.clear();
    ++impl_->version;
}

bool NavMeshData::ready() const { return impl_->query != nullptr; }
int NavMeshData::polygonCount() const { return impl_->polygons; }
std::uint32_t NavMeshData::version() const { return impl_->version; }

// Checks the triangles, derives the cell sizes and walkable faces, then either takes a cached mesh
// for the same inputs or runs the whole Recast pipeline. Both ways end in take(), which alone
// installs a mesh, so any return of false leaves the data cleared.
bool NavMeshData::build(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                        const NavBuildSettings& settings, std::span<const NavVolume> volumes) {
    clear();
    const int nv = int(vertices.size());
    std::vector<int> tris;
    tris.reserve(indices.size());
    // One or two indices left over at the end are ignored, and a triangle pointing past the
    // vertices is dropped whole, since Recast does not check indices.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        tris.insert(tris.end(), {int(a), int(b), int(c)});
    }
    const int nt = int(tris.size() / 3);
    if (nt == 0) {
        log::warn("navmesh: no triangles to build from");
        return false;
    }
    const float* verts = reinterpret_cast<const float*>(vertices.data());

    BuildContext ctx;
    rcConfig cfg{};
    cfg.cs = std::max(settings.cellSize, 0.01f);
    cfg.ch = std::max(settings.cellHeight, 0.01f);
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large sides can overflow an int. A grid of 8192
    // by 8192 has four times the allowed cells, so scale is 2 and a cell of 0.1 becomes 0.202; the
    // extra one percent leaves room for rounding the sides.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        const float scale = std::sqrt(float(static_cast<long long>(cfg.width) * cfg.height) / float(kMaxCells));
        cfg.cs *= scale * 1.01f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        log::warn("navmesh: geometry too large for cell size {}; built with cells of {}", settings.cellSize, cfg.cs);
    }
    // Staying below 90 degrees keeps the cosine above zero, so upright walls cannot count as
    // walkable.
    const float maxSlope = std::clamp(settings.agentMaxSlope, 0.f, 89.f);
    cfg.walkableSlopeAngle = maxSlope;
    // In cells; Recast keeps span heights in 13 bits and distances in 8.
    cfg.walkableHeight = math::clampToInt(std::ceil(settings.agentHeight / cfg.ch), 3, 8191);
    // Climb is rounded down while height and radius are rounded up, so rounding never grants more
    // than the agent can do. With cells 0.15 high, a climb of 0.4 is 2 cells and a height of 2 is
    // 14.
    cfg.walkableClimb = math::clampToInt(std::floor(settings.agentMaxClimb / cfg.ch), 0, 8191);
    cfg.walkableRadius = math::clampToInt(std::ceil(settings.agentRadius / cfg.cs), 0, 255);
    // Twelve world units expressed in cells: 48 cells at a cell size of 0.25.
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: isolated regions under 64 cells are dropped, and regions under 400 are
    // merged into neighbours where possible. A coarser grid therefore drops larger patches of
    // ground.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch * 1.f;

    // Walkable faces: the same test Recast makes, on our own winding rule.
    std::vector<unsigned char> areas(std::size_t(nt), RC_NULL_AREA);
    // The normal's upward share is compared with the cosine of the slope limit. At 45 degrees the
    // limit is about 0.707: a flat floor gives 1 and passes, a wall gives 0 and a ceiling -1.
    const float walkableY = std::cos(glm::radians(maxSlope));
    for (int t = 0; t < nt; ++t) {
        const std::size_t first = 3 * std::size_t(t);
        const glm::vec3& a = vertices[std::size_t(tris[first])];
        const glm::vec3& b = vertices[std::size_t(tris[first + 1])];
        const glm::vec3& c = vertices[std::size_t(tris[first + 2])];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Triangles without area have no direction to test and stay unwalkable; the length check
        // also avoids dividing by zero.
        if (len > 0.f && n.y / len > walkableY) areas[std::size_t(t)] = RC_WALKABLE_AREA;
    }

    // A mesh built before from the same inputs (without a warning) is taken as it was kept.
    const std::size_t marked = std::min(volumes.size(), std::size_t(kMaxVolumes));
    const std::string key = buildKey(vertices, tris, settings, volumes.first(marked));
    const content::DocumentCache& cache = content::DocumentCache::standard();
    // The surplus volume warning is given here too, because a cache hit returns before the later
    // one. If take() refuses the stored bytes, the mesh is built as if nothing had been cached.
    if (auto cooked = cache.loadBlob("navmesh", key)) {
        if (volumes.size() > std::size_t(kMaxVolumes))
            log::warn("navmesh: {} volumes, only the first {} can be closed", volumes.size(), kMaxVolumes);
        if (take(*cooked, marked)) return true;
    }

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        log::warn("navmesh: could not create the heightfield");
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        log::warn("navmesh: could not rasterise the triangles");
        return false;
    }
    // This filter can make low obstacles walkable again, so it has to run before the ledge filter,
    // whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion comes before the volumes are marked. Marking only relabels cells that are still
    // walkable, so a doorway box reaching into a wall adds no ground there.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        log::warn("navmesh: could not build the walkable regions");
        return false;
    }
    if (volumes.size() > std::size_t(kMaxVolumes))
        log::warn("navmesh: {} volumes, only the first {} can be closed", volumes.size(), kMaxVolumes);
    for (std::size_t v = 0; v < marked; ++v) {
        const NavVolume& box = volumes[v];
        const glm::vec3 h = glm::abs(box.halfExtents);
        float footprint[12];
        const glm::vec2 corners[4] = {{-h.x, -h.z}, {h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}};
        // Starts beyond any real height so that the first corner sets both limits.
        float lo = 1e30f, hi = -1e30f;
        for (std::size_t i = 0; i < 4; ++i) {
            // Both heights of a corner widen lo and hi, while the footprint keeps the second. For
            // a box turned only about the vertical axis the two share x and z. Half extents (1, 1,
            // 0.1) around (5, 1, 0) give heights 0 to 2 and x from 4 to 6.
            for (const float y : {-h.y, h.y}) {
                const glm::vec3 p = box.center + box.rotation * glm::vec3(corners[i].x, y, corners[i].y);
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
                footprint[3 * i] = p.x;
                footprint[3 * i + 1] = p.y;
                footprint[3 * i + 2] = p.z;
            }
        }
        // Area 0 means unwalkable, hence the + 1. Ids must stay below RC_WALKABLE_AREA, which
        // marks ordinary ground. Where boxes overlap, the later volume takes the cells.
        rcMarkConvexPolyArea(&ctx, footprint, 4, lo, hi, static_cast<unsigned char>(v + 1), *chf);
    }
    // The watershed needs the distance field first. Regions do not cross from one area id to
    // another, which is what gives each volume its own polygons. The border size is 0 because a
    // single tile has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        log::warn("navmesh: could not build the walkable regions");
        return false;
    }
    // The compact heightfield has replaced it, so its memory is released before the polygon steps
    // allocate theirs.
    solid.reset();

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        log::warn("navmesh: could not build the polygons");
        return false;
    }
    // Recast counts an empty polygon mesh as success, so it has to be caught here.
    if (pmesh->npolys == 0) {
        log::warn("navmesh: no walkable area in the geometry");
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;
    }
    // Recast's surfaces lie one cell above the floor they come from (a span's top is
    // the first empty cell): lower them by a cell so agents stand on the floor.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon corners are stored in cells relative to bmin, so moving the bounds lowers them by
    // the same cell as the detail vertices above.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        log::warn("navmesh: could not create the navigation data ({} polygons, {} vertices)", pmesh->npolys,
                  pmesh->nverts);
        return false;
    }
    // Copied so the same bytes can go to take() and then to the cache; the buffer came from
    // Detour's allocator and goes back through dtFree.
    const std::string blob(reinterpret_cast<const char*>(data), static_cast<std::size_t>(dataSize));
    dtFree(data);
    if (!take(blob, marked)) {
        log::warn("navmesh: could not initialise the navigation mesh");
        return false;
    }
    if (ctx.errors == 0) cache.storeBlob("navmesh", key, blob);
    return true;
}

// Installs a mesh from its serialised bytes, whether just built or cached. Everything that can
// fail works on locals first, so a false return leaves impl_ as it was.
bool NavMeshData::take(const std::string& blob, std::size_t volumes) {
    if (blob.empty() || blob.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // The memory must come from dtAlloc: with DT_TILE_FREE_DATA the mesh later releases it with
    // Detour's own free.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::copy(blob.begin(), blob.end(), data);
    std::unique_ptr<dtNavMesh, DetourFree> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh did not take ownership
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourFree> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        log::warn("navmesh: could not initialise the path queries");
        return false;
    }
    // The cast picks the const overload of getTile, the public one.
    const dtMeshTile* tile = const_cast<const dtNavMesh&>(*mesh).getTile(0);
    if (!tile || !tile->header || tile->header->polyCount <= 0) return false;
    impl_->volumePolys.assign(volumes, {});
    // The bytes hold only the walkable flag, so each volume starts open and the caller closes
    // those it wants closed.
    impl_->volumeOpen.assign(volumes, true);
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const int area = tile->polys[i].getArea();
        // Area 3 belongs to volume 2. Ordinary ground has a higher id than any volume and falls
        // outside the range. A reference is the tile's base with the polygon index in its low
        // bits.
        if (area >= 1 && std::size_t(area) <= volumes) impl_->volumePolys[std::size_t(area - 1)].push_back(base | dtPolyRef(i));
    }
    // Moving the pointer does not move the mesh itself, so the address the query was initialised
    // with stays valid.
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->polygons = tile->header->polyCount;
    return true;
}

// Does nothing without a mesh or for a volume past the marked ones. Flags are changed in place and
// version() stays the same, so callers must announce the change themselves, as NavMesh does with
// passageVersion_.
void NavMeshData::setVolumePassable(std::size_t volume, bool passable) {
    if (!impl_->mesh || volume >= impl_->volumeOpen.size()) return;
    impl_->volumeOpen[volume] = passable;
    for (const dtPolyRef ref : impl_->volumePolys[volume])
        impl_->mesh->setPolyFlags(ref, passable ? kWalkableFlag : kWalkableFlag | kClosedFlag);
}

bool NavMeshData::volumePassable(std::size_t volume) const {
    return volume < impl_->volumeOpen.size() && impl_->volumeOpen[volume];
}

int NavMeshData::volumePolygonCount(std::size_t volume) const {
    return volume < impl_->volumePolys.size() ? int(impl_->volumePolys[volume].size()) : 0;
}

std::optional<NavPoint> NavMeshData::nearest(const glm::vec3& p, const glm::vec3& halfExtents) const {
    if (!impl_->query) return std::nullopt;
    dtPolyRef ref = 0;
    float out[3];
    // Detour reports success with reference 0 when the box holds no polygon that passes the
    // filter, so both are tested. Polygons of closed volumes are never returned.
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, &halfExtents.x, &impl_->filter, &ref, out)) || ref == 0) {
        return std::nullopt;
    }
    return NavPoint{{out[0], out[1], out[2]}, ref};
}

NavPath NavMeshData::findPath(const glm::vec3& from, const glm::vec3& to) const {
    NavPath path;
    findPath(from, to, path);
    return path;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them, then pulls a straight
// path through it. Any early return leaves the status None and no corners.
void NavMeshData::findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
    path.status = NavPathStatus::None;
    path.corners.clear();
    path.corners.reserve(kMaxCorners);  // once: replanning into it allocates nothing
    const auto start = nearest(from);
    const auto end = nearest(to);
    if (!start || !end) return;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = impl_->query->findPath(start->polygon, end->polygon, &start->position.x, &end->position.x,
                                               &impl_->filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return;

    glm::vec3 goal = end->position;
    // When a closed doorway cuts off the goal, Detour still succeeds with a corridor to the
    // polygon it found closest, so the last polygon is compared with the wanted one.
    const bool partial = polys[npolys - 1] != end->polygon || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) {
        // The end is not reachable: head for the reachable point nearest to it.
        impl_->query->closestPointOnPoly(polys[npolys - 1], &end->position.x, &goal.x, nullptr);
    }
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    // The first corner is the start itself, which is why NavMeshAgent begins walking at corner 1.
    if (dtStatusFailed(impl_->query->findStraightPath(&start->position.x, &goal.x, polys, npolys, corners, nullptr,
                                                      nullptr, &ncorners, kMaxCorners)) ||
        ncorners == 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size_t(ncorners); ++i)
        path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Moves towards the target across connected polygons, sliding along edges it cannot cross, closed
// doorways included. If the query fails the agent stays at its starting point.
NavPoint NavMeshData::moveAlongSurface(const NavPoint& from, const glm::vec3& target) const {
    if (!impl_->query) return from;
    NavPoint start = from;
    // A point without a usable polygon is placed on the mesh again from its position before
    // moving.
    if (!impl_->validRef(start.polygon)) {
        const auto snapped = nearest(from.position);
        if (!snapped) return from;
        start = *snapped;
    }
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(start.polygon, &start.position.x, &target.x, &impl_->filter,
                                                      result, visited, &nvisited, 16)) ||
        nvisited == 0) {
        return start;
    }
    // The visited list runs from the start polygon onwards, so its last entry becomes the new
    // polygon.
    NavPoint moved{{result[0], result[1], result[2]}, visited[nvisited - 1]};
    float h = 0.f;
    // Detour does not fit the moved point's height to the surface, so it is read from the detail
    // mesh; if that fails, the height from the move is kept.
    if (dtStatusSucceed(impl_->query->getPolyHeight(moved.polygon, result, &h))) moved.position.y = h;
    return moved;
}

}  // namespace nh
