#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// Search nodes of the query used by sample_position and find_path; a search that needs
// more ends with a partial path, which find_path reports as no path.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Every walkable polygon carries this flag so the default filter (all flags) passes it.
constexpr unsigned short kWalkableFlag = 1;
// Each agent looks for a visibility shortcut once in this many crowd steps.
constexpr unsigned kVisibilityEvery = 4;
// The crowd sizes its neighbour grid and placement search by the largest agent it serves.
constexpr float kCrowdMaxAgentRadius = 2.0f;
// The most cells one tile is built over (1000 x 1000 m at 0.5 m cells). The build's time
// grows with the cells: BM_BuildTerrainNavMesh measures 200 m and 400 m sides.
constexpr long kMaxCells = 2000L * 2000L;

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are passed to Recast as floats");

// Recast reports through its context: its errors become our error lines, the rest is quiet.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) log_error("navigation mesh: " + std::string(msg, len));
    }
};

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using Owned = std::unique_ptr<T, RecastFree>;

bool fail(const std::string& why) {
    log_error("navigation mesh: " + why);
    return false;
}

glm::vec3 to_vec(const float* v) {
    return {v[0], v[1], v[2]};
}

float horizontal_length(const float* v) {
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

dtCrowdAgentParams crowd_params(const NavAgentParams& p) {
    dtCrowdAgentParams out{};
    out.radius = std::clamp(p.radius, 0.05f, kCrowdMaxAgentRadius);
    out.height = std::max(p.height, 0.1f);
    out.maxAcceleration = std::max(p.max_acceleration, 0.1f);
    out.maxSpeed = std::max(p.max_speed, 0.0f);
    // Neighbours and walls within this range shape the avoidance; beyond it they are ignored.
    out.collisionQueryRange = out.radius * 8.0f;
    out.pathOptimizationRange = out.radius * 30.0f;
    out.separationWeight = 2.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    return out;
}

}  // namespace

struct NavMesh::Impl {
    // Declared in this order so a rebuild frees the crowd and the query before the mesh
    // they point at.
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    Owned<dtCrowd> crowd;
    // The crowd's agent slots by id, taken once per build: every agent call of every frame
    // looks one up, and the crowd's own accessors are calls into the library.
    std::vector<dtCrowdAgent*> slots;
    unsigned steps = 0;  // crowd steps taken, to share out the visibility shortcuts
    dtQueryFilter filter;  // every area, every flag
    unsigned generation = 0;
    int max_agents = 0;  // of the crowd built last
    // The engine's crowd step holds this weakly, so a NavMesh that dies before its engine
    // is simply no longer stepped.
    std::shared_ptr<NavMesh*> alive;
    // Scratch for find_path, sized once.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> straight = std::vector<float>(static_cast<size_t>(kMaxCorners) * 3);

    // The nearest mesh point within a sphere of `radius`.
    bool nearest(const glm::vec3& point, float radius, dtPolyRef& ref, glm::vec3& out) const {
        ref = 0;
        if (!query || !(radius >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
            !std::isfinite(point.z))
            return false;
        const float extents[3] = {radius, radius, radius};
        float found[3];
        if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, found)) ||
            ref == 0)
            return false;
        // The search box reaches farther at its corners than the sphere we promise.
        const glm::vec3 p = to_vec(found);
        if (glm::distance(p, point) > radius) return false;
        out = p;
        return true;
    }

    // The live agent of `id`, or nullptr (with an error line unless id is -1).
    dtCrowdAgent* agent(int id, const char* operation) const {
        if (id >= 0 && static_cast<size_t>(id) < slots.size()) {
            dtCrowdAgent* a = slots[static_cast<size_t>(id)];
            if (a != nullptr && a->active) return a;
        }
        if (id != -1) missing(id, operation);
        return nullptr;
    }
    // Kept out of line so that the lookup above, made several times per agent and frame,
    // inlines.
    [[gnu::noinline]] static void missing(int id, const char* operation) {
        log_error(std::string("navigation mesh: ") + operation + " of agent " + std::to_string(id) +
                  ", which does not exist");
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    impl_->alive = std::make_shared<NavMesh*>(this);
    if (!Engine::exists()) return;
    std::weak_ptr<NavMesh*> weak = impl_->alive;
    Engine::current().add_system(Engine::SystemPhase::AfterUpdate, [weak] {
        if (auto self = weak.lock()) (*self)->step_crowd(Engine::current().delta_time());
    });
}

NavMesh::~NavMesh() = default;

NavMesh& NavMesh::current() {
    return Engine::current().service<NavMesh>();
}

NavMesh* NavMesh::find() {
    return Engine::exists() ? Engine::current().find_service<NavMesh>() : nullptr;
}

namespace {

// The geometry and settings a build starts from, checked before Recast sees them.
bool check_input(std::span<const glm::vec3> vertices, std::span<const int> indices,
                 const NavBuildSettings& s) {
    if (vertices.empty() || indices.size() < 3 || indices.size() % 3 != 0)
        return fail("no triangles to build from (" + std::to_string(vertices.size()) +
                    " vertices, " + std::to_string(indices.size()) + " indices)");
    if (vertices.size() > static_cast<size_t>(INT32_MAX) ||
        indices.size() > static_cast<size_t>(INT32_MAX))
        return fail("too much geometry");
    const int vertex_count = static_cast<int>(vertices.size());
    for (const int i : indices)
        if (i < 0 || i >= vertex_count)
            return fail("triangle index " + std::to_string(i) + " is outside the " +
                        std::to_string(vertex_count) + " vertices");
    for (const glm::vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a vertex is not a finite number");
    if (!(s.cell_size > 0) || !(s.cell_height > 0) || !(s.agent_height > 0) ||
        !(s.agent_radius >= 0) || !(s.agent_max_climb >= 0) || !(s.agent_max_slope >= 0) ||
        !(s.agent_max_slope < 90) || !(s.detail_sample_distance >= s.cell_size) ||
        !(s.detail_max_error >= 0) || !std::isfinite(s.detail_sample_distance) ||
        !std::isfinite(s.detail_max_error) || s.max_agents < 1 ||
        s.max_agents > NavMesh::kMaxCrowdAgents)
        return fail("the build settings are out of range");
    return true;
}

// Recast's configuration for `s`, its grid fitted around the vertices.
bool recast_config(std::span<const glm::vec3> vertices, const NavBuildSettings& s, rcConfig& cfg) {
    cfg = {};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Specks of ground smaller than about 4 x 4 m (rock tops, slivers) are dropped.
    cfg.minRegionArea = static_cast<int>(16.0f / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(100.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detail_sample_distance;
    cfg.detailSampleMaxError = s.detail_max_error;

    rcCalcBounds(&vertices[0].x, static_cast<int>(vertices.size()), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return fail("the geometry has no extent along X or Z");
    if (static_cast<long>(cfg.width) * cfg.height > kMaxCells)
        return fail("the level is too large for one tile at " + std::to_string(cfg.cs) +
                    " m cells (" + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    ")");
    return true;
}

// Each triangle's area: walkable when it is level enough. Level geometry comes wound both
// ways (terrain up, boxes as authored), so a face counts as ground either way up.
std::vector<unsigned char> walkable_areas(std::span<const glm::vec3> vertices,
                                          std::span<const int> indices, float max_slope) {
    const size_t triangle_count = indices.size() / 3;
    std::vector<unsigned char> areas(triangle_count, RC_NULL_AREA);
    const float min_up = std::cos(max_slope * 3.14159265f / 180.0f);
    for (size_t t = 0; t < triangle_count; ++t) {
        const size_t first = t * 3;
        const glm::vec3& a = vertices[static_cast<size_t>(indices[first])];
        const glm::vec3& b = vertices[static_cast<size_t>(indices[first + 1])];
        const glm::vec3& c = vertices[static_cast<size_t>(indices[first + 2])];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len > 0 && std::abs(n.y) / len > min_up) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// The walkable ground as a compact height field, eroded by the agents' radius and parted
// into regions; null (the reason logged) when a step fails.
Owned<rcCompactHeightfield> walkable_ground(BuildContext& ctx, const rcConfig& cfg,
                                            std::span<const glm::vec3> vertices,
                                            std::span<const int> indices,
                                            const std::vector<unsigned char>& areas) {
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        fail("out of memory for the height field");
        return nullptr;
    }
    if (!rcRasterizeTriangles(&ctx, &vertices[0].x, static_cast<int>(vertices.size()),
                              indices.data(), areas.data(), static_cast<int>(indices.size() / 3),
                              *solid, cfg.walkableClimb)) {
        fail("could not rasterize the triangles");
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        fail("could not build the compact height field");
        return nullptr;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        fail("could not erode the walkable area");
        return nullptr;
    }
    if (!rcBuildDistanceField(&ctx, *chf)) {
        fail("could not build the distance field");
        return nullptr;
    }
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        fail("could not build regions");
        return nullptr;
    }
    return chf;
}

// The walkable polygons and their height detail.
struct Polygons {
    Owned<rcPolyMesh> poly;
    Owned<rcPolyMeshDetail> detail;
};

// The regions' outlines traced and cut into polygons, each walkable one flagged.
bool trace_polygons(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf,
                    Polygons& out) {
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("could not trace the contours");
    if (contours->nconts == 0) return fail("the geometry has no walkable ground");

    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.poly))
        return fail("could not build the polygons");
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail))
        return fail("could not build the height detail");
    rcPolyMesh& poly = *out.poly;
    if (poly.npolys == 0) return fail("the geometry has no walkable ground");
    if (poly.nverts >= 0xffff)
        return fail("too many vertices for one tile; use a larger cell size");
    for (int i = 0; i < poly.npolys; ++i)
        poly.flags[i] = poly.areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;
    return true;
}

// The polygons packed into Detour's mesh of one tile.
Owned<dtNavMesh> pack_mesh(const Polygons& polygons, const rcConfig& cfg,
                           const NavBuildSettings& s) {
    const rcPolyMesh& poly = *polygons.poly;
    const rcPolyMeshDetail& detail = *polygons.detail;
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyAreas = poly.areas;
    params.polyFlags = poly.flags;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    rcVcopy(params.bmin, poly.bmin);
    rcVcopy(params.bmax, poly.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&params, &data, &data_size)) {
        fail("could not pack the mesh data");
        return nullptr;
    }
    Owned<dtNavMesh> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, data_size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        fail("could not load the mesh data");
        return nullptr;
    }
    return mesh;
}

// The crowd of up to `s.max_agents` on `mesh`.
Owned<dtCrowd> make_crowd(dtNavMesh& mesh, const NavBuildSettings& s) {
    Owned<dtCrowd> crowd(dtAllocCrowd());
    if (!crowd ||
        !crowd->init(s.max_agents, std::max(kCrowdMaxAgentRadius, s.agent_radius), &mesh)) {
        fail("could not set up the crowd");
        return nullptr;
    }
    // Creatures are spread over the level and rarely meet, so a light avoidance sampling
    // does (fewer velocities tried per agent than the library's default).
    // BM_CrowdStep60Agents measures a step of 60 agents, half of them converging on one
    // point.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

}  // namespace

bool NavMesh::build(std::span<const glm::vec3> vertices, std::span<const int> indices,
                    const NavBuildSettings& settings) {
    const NavBuildSettings& s = settings;
    rcConfig cfg{};
    if (!check_input(vertices, indices, s) || !recast_config(vertices, s, cfg)) return false;
    const std::vector<unsigned char> areas = walkable_areas(vertices, indices, s.agent_max_slope);

    BuildContext ctx;
    Polygons polygons;
    {
        Owned<rcCompactHeightfield> chf = walkable_ground(ctx, cfg, vertices, indices, areas);
        if (!chf || !trace_polygons(ctx, cfg, *chf, polygons)) return false;
    }
    Owned<dtNavMesh> mesh = pack_mesh(polygons, cfg, s);
    if (!mesh) return false;
    Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)))
        return fail("could not set up the mesh queries");
    Owned<dtCrowd> crowd = make_crowd(*mesh, s);
    if (!crowd) return false;

    impl_->max_agents = s.max_agents;
    impl_->slots.resize(static_cast<size_t>(crowd->getAgentCount()));
    for (int i = 0; i < crowd->getAgentCount(); ++i)
        impl_->slots[static_cast<size_t>(i)] = crowd->getEditableAgent(i);
    impl_->crowd = std::move(crowd);
    impl_->query = std::move(query);
    impl_->mesh = std::move(mesh);
    ++impl_->generation;
    log("navigation mesh: " + std::to_string(polygons.poly->npolys) + " polygons over " +
        std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells");
    return true;
}

bool NavMesh::ready() const {
    return impl_->mesh != nullptr;
}

int NavMesh::max_agents() const {
    return impl_->crowd ? impl_->max_agents : 0;
}

void NavMesh::clear() {
    impl_->slots.clear();
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    ++impl_->generation;
}

unsigned NavMesh::generation() const {
    return impl_->generation;
}

std::optional<glm::vec3> NavMesh::sample_position(const glm::vec3& point,
                                                  float max_distance) const {
    dtPolyRef ref = 0;
    glm::vec3 at;
    if (!impl_->nearest(point, max_distance, ref, at)) return std::nullopt;
    return at;
}

bool NavMesh::find_path(const glm::vec3& from, const glm::vec3& to,
                        std::vector<glm::vec3>& corners) const {
    corners.clear();
    Impl& m = *impl_;
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    glm::vec3 start_at;
    glm::vec3 end_at;
    if (!m.nearest(from, kSnapDistance, start, start_at) ||
        !m.nearest(to, kSnapDistance, end, end_at))
        return false;
    int polys = 0;
    const dtStatus status = m.query->findPath(start, end, &start_at.x, &end_at.x, &m.filter,
                                              m.path.data(), &polys, kMaxPathPolys);
    // A partial path (the ends lie on separate pieces of ground, or the search ran out)
    // stops short of the goal polygon: that is no path.
    if (dtStatusFailed(status) || polys == 0 || m.path[static_cast<size_t>(polys - 1)] != end)
        return false;
    int count = 0;
    if (dtStatusFailed(m.query->findStraightPath(&start_at.x, &end_at.x, m.path.data(), polys,
                                                 m.straight.data(), nullptr, nullptr, &count,
                                                 kMaxCorners)))
        return false;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        corners.push_back(to_vec(&m.straight[static_cast<size_t>(i) * 3]));
    return true;
}

int NavMesh::add_agent(const glm::vec3& position, const NavAgentParams& params) {
    Impl& m = *impl_;
    if (!m.crowd) return -1;
    dtPolyRef ref = 0;
    glm::vec3 at;
    if (!m.nearest(position, kSnapDistance, ref, at)) return -1;
    const dtCrowdAgentParams p = crowd_params(params);
    const int id = m.crowd->addAgent(&at.x, &p);
    if (id < 0)
        log_error("navigation mesh: the crowd is full (" + std::to_string(m.max_agents) +
                  " agents)");
    return id;
}

void NavMesh::remove_agent(int id) {
    if (impl_->agent(id, "remove") != nullptr) impl_->crowd->removeAgent(id);
}

bool NavMesh::set_agent_target(int id, const glm::vec3& target) {
    Impl& m = *impl_;
    if (m.agent(id, "set the target") == nullptr) return false;
    dtPolyRef ref = 0;
    glm::vec3 at;
    if (!m.nearest(target, kSnapDistance, ref, at)) return false;
    return m.crowd->requestMoveTarget(id, ref, &at.x);
}

void NavMesh::stop_agent(int id) {
    dtCrowdAgent* a = impl_->agent(id, "stop");
    if (a == nullptr) return;
    impl_->crowd->resetMoveTarget(id);
    // Without this the agent coasts to a halt at its acceleration, metres for a runner.
    dtVset(a->vel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->dvel, 0, 0, 0);
}

glm::vec3 NavMesh::agent_position(int id) const {
    const dtCrowdAgent* a = impl_->agent(id, "position");
    return a != nullptr ? to_vec(a->npos) : glm::vec3(0.0f);
}

glm::vec3 NavMesh::agent_velocity(int id) const {
    const dtCrowdAgent* a = impl_->agent(id, "velocity");
    return a != nullptr ? to_vec(a->vel) : glm::vec3(0.0f);
}

void NavMesh::set_agent_max_speed(int id, float speed) {
    const dtCrowdAgent* a = impl_->agent(id, "set the speed");
    if (a == nullptr) return;
    dtCrowdAgentParams p = a->params;
    p.maxSpeed = std::max(speed, 0.0f);
    impl_->crowd->updateAgentParameters(id, &p);
}

float NavMesh::agent_remaining_distance(int id) const {
    const dtCrowdAgent* a = impl_->agent(id, "remaining distance");
    if (a == nullptr) return 0;
    switch (a->targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_FAILED:
        case DT_CROWDAGENT_TARGET_VELOCITY:
            return 0;
        case DT_CROWDAGENT_TARGET_VALID:
            break;
        default: {
            // The path is still being planned: the straight line is the best guess.
            float d[3];
            dtVsub(d, a->targetPos, a->npos);
            return horizontal_length(d);
        }
    }
    // The corners are the next few turns of the path; the last is flagged when it is the
    // end (for an unreachable target, the nearest reachable point).
    float total = 0;
    const float* from = a->npos;
    for (int i = 0; i < a->ncorners; ++i) {
        const float* corner = &a->cornerVerts[static_cast<size_t>(i) * 3];
        float d[3];
        dtVsub(d, corner, from);
        total += horizontal_length(d);
        from = corner;
    }
    if (a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        float d[3];
        dtVsub(d, a->targetPos, from);
        total += horizontal_length(d);
    }
    return total;
}

void NavMesh::step_crowd(float dt) {
    dtCrowd* crowd = impl_->crowd.get();
    if (crowd == nullptr || !(dt > 0)) return;
    // Avoidance samples velocities against neighbours and nearby walls, the costliest part of
    // a step. An agent with no neighbour in range at the last step has nobody to avoid, and
    // its path already keeps it off the walls, so it steers straight until one comes near.
    // The visibility shortcut (a ray cast from the agent to the corner after next) runs for
    // each agent every kVisibilityEvery-th step, in turn, so a shortcut is taken at most
    // kVisibilityEvery - 1 steps after it opens.
    const unsigned turn = impl_->steps++ % kVisibilityEvery;
    for (size_t i = 0; i < impl_->slots.size(); ++i) {
        dtCrowdAgent* a = impl_->slots[i];
        if (a == nullptr || !a->active) continue;
        unsigned char flags = a->params.updateFlags;
        flags = a->nneis > 0 ? flags | DT_CROWD_OBSTACLE_AVOIDANCE
                             : flags & static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        flags = i % kVisibilityEvery == turn
                    ? flags | DT_CROWD_OPTIMIZE_VIS
                    : flags & static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
        a->params.updateFlags = flags;
    }
    crowd->update(dt, nullptr);
}

int NavMesh::agent_count() const {
    if (!impl_->crowd) return 0;
    int count = 0;
    for (int i = 0; i < impl_->crowd->getAgentCount(); ++i)
        if (impl_->crowd->getAgent(i)->active) ++count;
    return count;
}

}  // namespace wp
