// The scene pass. Work per frame, in order:
//  1. world matrices of every visible renderer, each transform's computed once
//     (parents are shared through a per-frame cache);
//  2. frustum culling by bounding spheres;
//  3. the frame's lights (flicker applied), and the one spot light that casts
//     shadows (the shadow-marked spot light that lights the camera's place most);
//  4. its shadow map: one depth pass from the light, 256 x 256;
//  5. for each object, up to kMaxLights lights that reach its bounding sphere,
//     strongest first;
//  6. opaque objects front to back (the depth test then rejects hidden pixels
//     before shading), then transparent ones back to front, blended.
// Normal matrices are computed here, not per vertex. Colours of materials and
// lights are sRGB; shading is in linear light and the result is written as sRGB.
#include "engine/window/SceneRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PrimitiveMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include "engine/window/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nh {

namespace {

// The light arrays in the fragment shader are sized 4 as well, so this number and those sizes must
// change together.
constexpr int kMaxLights = 4;
// The torch's cone spans about the scaled picture's width: a map of more texels
// than that costs depth-pass pixels without sharper shadows.
constexpr int kShadowSize = 256;
// Linear light a light of intensity 1 gives at distance 0; with the falloff of the
// shader a surface 2 m from a lamp of intensity 1 gets about 1.3.
constexpr float kLightScale = 3.f;

// Texture coordinates are projected per vertex along the object's dominant axis
// in world units (the object's scale applied), so textures keep their size on
// boxes of any shape and move with the object.
const char* kVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
uniform mat4 uModel; uniform mat3 uNormalMat; uniform mat4 uViewProj;
uniform vec3 uScale; uniform float uTiling; uniform int uFit; uniform mat4 uShadowVP;
out vec3 vWorld; out vec3 vNormal; out vec2 vUv; out vec4 vShadow;
void main(){
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz; vNormal = uNormalMat * aNormal;
  vShadow = uShadowVP * w;   // projective: it interpolates exactly, divided per pixel
  vec3 a = abs(aNormal);
  if (uFit == 1) {
    // A picture stretched once over the face, its top row up.
    vec2 f = a.x > a.y && a.x > a.z ? aPos.zy : (a.y > a.z ? aPos.xz : aPos.xy);
    vUv = vec2(0.5 + f.x, 0.5 - f.y);
  } else {
    vec3 b = aPos * uScale;
    vUv = (a.x > a.y && a.x > a.z ? b.zy : (a.y > a.z ? b.xz : b.xy)) / uTiling;
  }
  gl_Position = uViewProj * w; })";

// Shades one pixel. A lamp's light falls off as win * win / (1 + 0.25 * d * d) and is exactly 0 at
// its range: at 5 m of a 10 m range win is 0.75, which gives 0.5625 / 7.25, about 0.08. That clean
// end lets drawScene drop lights out of reach without a visible edge. shadowAt answers 1, lit, for
// points behind the light or outside the map, and the 0.0015 taken off the depth keeps a surface
// from shadowing itself. Fog keeps exp(-(density * distance)^2) of the colour: density 0.1 at 10 m
// keeps about 37 percent.
const char* kFs = R"(#version 330 core
in vec3 vWorld; in vec3 vNormal; in vec2 vUv; in vec4 vShadow;
out vec4 oColor;
uniform vec4 uColor;            // linear albedo, alpha
uniform float uEmission;
uniform int uTextured; uniform sampler2D uTex;
uniform vec3 uAmbient; uniform vec3 uCamPos;
uniform int uLightCount;
uniform vec4 uLightPos[4];      // xyz position, w range (0: directional)
uniform vec4 uLightColor[4];    // rgb linear colour times intensity, w cos of the inner cone
uniform vec4 uLightDir[4];      // xyz direction the light points, w cos of the outer cone (-2: no cone)
uniform int uShadowLight; uniform sampler2DShadow uShadowMap;
uniform int uFog; uniform vec3 uFogColor; uniform float uFogDensity;
uniform vec2 uScreen; uniform float uVignette; uniform float uGrain; uniform float uSeed;
uniform float uGamma;            // 0.5 / brightness: linear light to sRGB, lifted or lowered

float shadowAt() {
  vec4 s = vShadow;
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  if (s.w <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}

void main(){
  vec3 n = normalize(vNormal);
  vec3 albedo = uColor.rgb;
  if (uTextured == 1) {
    vec3 t = texture(uTex, vUv).rgb;
    albedo *= t * t;             // the texture is sRGB: squared is close enough to linear
  }
  vec3 light = uAmbient;
  // The shadow is looked up once, outside the loop and its branches: on the
  // software renderer a lookup inside them costs several times as much.
  float shadow = uShadowLight >= 0 ? shadowAt() : 1.0;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l; float att = 1.0;
    if (uLightPos[i].w > 0.0) {
      vec3 d = uLightPos[i].xyz - vWorld; float dist = length(d);
      l = d / max(dist, 1e-4);
      float x = clamp(dist / uLightPos[i].w, 0.0, 1.0);
      float win = 1.0 - x * x;
      att = win * win / (1.0 + 0.25 * dist * dist);
      if (uLightDir[i].w > -1.5) {
        float c = dot(-l, uLightDir[i].xyz);
        att *= smoothstep(uLightDir[i].w, uLightColor[i].w, c);
      }
    } else {
      l = -uLightDir[i].xyz;
    }
    float lambert = max(dot(n, l), 0.0);
    if (i == uShadowLight) att *= shadow;
    light += uLightColor[i].rgb * (lambert * att);
  }
  vec3 col = albedo * light + albedo * uEmission;
  if (uFog == 1) {
    float z = length(uCamPos - vWorld);
    float f = exp(-(uFogDensity * z) * (uFogDensity * z));
    col = mix(uFogColor, col, clamp(f, 0.0, 1.0));
  }
  vec2 q = gl_FragCoord.xy / uScreen - 0.5;
  col *= 1.0 - uVignette * dot(q, q) * 2.0;
  // Linear to (about) sRGB, and the brightness setting as a gamma step: 1 leaves
  // the picture as it is, above 1 lifts the dark tones, below 1 deepens them.
  col = uGamma == 0.5 ? sqrt(max(col, 0.0)) : pow(max(col, 0.0), vec3(uGamma));
  if (uGrain > 0.0) {
    // An integer hash of the pixel and the frame: cheaper per pixel than a sine's.
    uvec2 q = uvec2(gl_FragCoord.xy);
    uint k = (q.x * 0x9E3779B1u) ^ ((q.y + uint(uSeed)) * 0x85EBCA77u);
    k ^= k >> 15; k *= 0x2C1B3C6Du; k ^= k >> 12;
    float h = float(k & 0xFFFFu) * (1.0 / 65535.0);
    col += (h - 0.5) * uGrain;
  }
  oColor = vec4(col, uColor.a); })";

// The scaled scene onto the window: one triangle covering the screen.
const char* kUpscaleVs = R"(#version 330 core
out vec2 vUv;
void main(){ vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2); vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); })";
// The veil's rgb is added as it is, not multiplied by its alpha, so it must come premultiplied:
// (0, 0, 0, 0.5) halves the picture, and all zeros leave it unchanged.
const char* kUpscaleFs = R"(#version 330 core
in vec2 vUv; out vec4 oColor; uniform sampler2D uScene; uniform vec4 uVeil;
void main(){ vec4 c = texture(uScene, vUv); oColor = vec4(c.rgb * (1.0 - uVeil.a) + uVeil.rgb, c.a); })";

// Reads the position from attribute 0, the same slot uploadPrimitive fills, so the depth pass can
// use the meshes' own vertex arrays.
const char* kDepthVs = R"(#version 330 core
layout(location=0) in vec3 aPos; uniform mat4 uMvp;
void main(){ gl_Position = uMvp * vec4(aPos, 1.0); })";
// Empty on purpose: the depth is written without any shader output, and the shadow frame buffer
// has no colour attachment.
const char* kDepthFs = R"(#version 330 core
void main(){})";


// A primitive on the GPU. A count of 0 means that nothing was uploaded, which Impl::mesh takes as
// an unknown name.
struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    float radius = 0.5f;  // bounding sphere about the origin, object units
};

// Uploads a primitive with vertex normals averaged over the faces that share each vertex.
Mesh uploadPrimitive(const std::string& name) {
    std::vector<glm::vec3> pos;
    std::vector<std::uint32_t> idx;
    Mesh m;
    // Returns before any GL object is made, so an unknown name leaves nothing to free.
    if (!primitiveTriangles(name, pos, idx)) return m;
    std::vector<glm::vec3> nrm(pos.size(), glm::vec3(0.f));
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large faces weigh more in the average than small ones.
        const glm::vec3 fn = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) nrm[idx[i + k]] += fn;
    }
    std::vector<float> v;
    v.reserve(pos.size() * 6);
    // Cleared from its default of 0.5, or the maximum below could never come out smaller than
    // that.
    m.radius = 0.f;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        // A vertex that no face uses, or whose face normals cancel out, has a zero sum;
        // normalising that would give NaN, so it points up instead.
        const glm::vec3 n = glm::length(nrm[i]) > 0.f ? glm::normalize(nrm[i]) : glm::vec3(0, 1, 0);
        // Six floats per vertex, position then normal: hence the stride of 24 bytes and the
        // normal's offset of 12 below.
        v.insert(v.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z});
        m.radius = std::max(m.radius, glm::length(pos[i]));
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // The vertex array records the element buffer bound while it is bound itself, so this has to
    // come after glBindVertexArray and the buffer must stay bound until line's end of the setup.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.count = static_cast<GLsizei>(idx.size());
    // Unbound so that later buffer bindings can't change this mesh's vertex array.
    glBindVertexArray(0);
    return m;
}

// Gamma 2 stands in for the sRGB curve: 0.5 becomes 0.25, where the exact curve gives about 0.21.
// The shader squares textures and ends in a square root to match, so the three must stay alike.
float toLinear(float c) { return c * c; }
// Alpha is dropped here; callers that need it read it from the colour themselves.
glm::vec3 toLinear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

// A lamp's flicker: mostly steady with quick dips, a smooth function of time.
float flickerFactor(float amount, double time, float phase) {
    // No flicker asked for: the light stays at full strength and the sines are skipped.
    if (amount <= 0.f) return 1.f;
    const float t = static_cast<float>(time) + phase;
    const float wobble = 0.5f + 0.25f * std::sin(t * 13.f) + 0.25f * std::sin(t * 7.3f + 1.7f);
    // The product of the two sines has to pass 0.6 before there is a dip at all, which makes dips
    // rare and short; at its limit of 1 the dip is 0.4 * 2.5 = 1.
    const float dip = std::max(0.f, std::sin(t * 2.1f) * std::sin(t * 5.7f + 0.4f) - 0.6f) * 2.5f;
    // Wobble and dip both lie in 0 to 1, so an amount of 0.5 with wobble 0.5 and no dip gives 1 -
    // 0.5 * 0.15 = 0.925, and an amount of 1 can put the lamp out for a moment.
    return std::clamp(1.f - amount * (0.3f * wobble + 0.7f * dip), 0.f, 1.f);
}

// One light as the shader wants it. drawScene packs range, cosInner and cosOuter into the w of
// position, colour and direction; strength stays on the CPU, where it ranks the lights.
struct FrameLight {
    glm::vec3 pos{0.f};
    float range = 0.f;      // 0: directional
    glm::vec3 color{0.f};   // linear, times intensity
    glm::vec3 dir{0, 0, 1};
    float cosOuter = -2.f;  // -2: no cone
    float cosInner = -2.f;
    float strength = 0.f;
};

// The normal points into the volume: dot(n, p) + d is the signed distance of p, negative outside.
struct Plane {
    glm::vec3 n;
    float d;
};

// Takes the planes straight from a view-projection matrix. A point is inside when -w <= x, y, z <=
// w in clip space, so each plane is the matrix's fourth row plus or minus one of the others. The
// depth range of -1 to 1 is assumed, as the _NO projections used here give. It serves both the
// camera and the shadow light.
std::array<Plane, 6> frustumPlanes(const glm::mat4& m) {
    std::array<Plane, 6> p{};
    // glm stores columns first, so a row is gathered from the same element of each column.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length makes distances come out in world units, so that
        // sphereVisible can compare them with a radius.
        const float len = glm::length(glm::vec3(rows[i]));
        p[i] = {glm::vec3(rows[i]) / len, rows[i].w / len};
    }
    return p;
}

// Errs on the side of drawing: a sphere near a corner of the frustum can pass all six planes and
// still be outside, but one that touches the volume is not rejected.
bool sphereVisible(const std::array<Plane, 6>& planes, const glm::vec3& c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

// One object of the current frame. The pointers are borrowed: the mesh belongs to Impl::meshes and
// the material to its renderer, so items must not be used beyond the frame that filled them.
struct DrawItem {
    float depth = 0.f;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.f};
    glm::vec3 centre{0.f};
    float radius = 0.f;
    bool castShadows = true;
};

}  // namespace

// What the renderer keeps between frames: the GL programs, targets and caches, and the scratch
// lists that newFrame and drawScene refill. init() must have run before any of it is used for
// drawing.
struct SceneRenderer::Impl {
    GLuint program = 0, depthProgram = 0;
    struct {
        GLint model, normalMat, viewProj, shadowVP, scale, color, emission, textured, tex, tiling, ambient, camPos,
            lightCount, lightPos, lightColor, lightDir, shadowLight, shadowMap, fog, fogColor, fogDensity, screen,
            vignette, grain, seed, fit, gamma;
    } u{};
    GLint depthMvp = -1;
    // A std::map on purpose: its entries don't move when others are added, and both fallback and
    // the DrawItems hold pointers to them.
    std::map<std::string, Mesh> meshes;
    Mesh* fallback = nullptr;
    // Uploaded textures; the reference keeps the pointer from being reused.
    std::unordered_map<const Texture*, std::pair<TextureRef, GLuint>> textures;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint upscaleProgram = 0, emptyVao = 0;
    GLint upscaleVeil = -1;
    // Made by ensureSceneTarget at the first scaled frame; a renderer that draws at full scale
    // throughout has none.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;

    // The offscreen target of a scaled scene, (re)made when the size changes.
    void ensureSceneTarget(int w, int h) {
        if (sceneFbo && w == sceneW && h == sceneH) return;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        sceneW = w;
        sceneH = h;
        // The same GL names get new storage when the size changes, so the attachments and the
        // handles held above remain valid.
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete; linear filtering also smooths the enlarged picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        // Leaves this frame buffer bound, so a caller has to note the earlier binding before the
        // call, as draw() does.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    }

    // The frame's world matrices live in an arena that is reset each frame, and the
    // lists below keep their capacity: after the first frames a frame allocates nothing.
    std::array<std::byte, std::size_t{256} * 1024> arenaBytes{};
    // Hands out memory from arenaBytes and turns to the heap when its 256 KiB are used up. It is
    // declared after the bytes and before the map, so destruction runs map, arena, bytes.
    std::pmr::monotonic_buffer_resource arena{arenaBytes.data(), arenaBytes.size()};
    std::optional<std::pmr::unordered_map<const Transform*, glm::mat4>> worlds;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> frameLights;

    void newFrame(World& world) {
        // The map must be gone before the arena is released, as its nodes lie in that memory; then
        // a new map is built on the emptied arena. This also ends the life of the matrix
        // references worldOf gave out in the last frame.
        worlds.reset();
        arena.release();
        worlds.emplace(&arena);
        // Buckets for 1024 transforms at once: the arena doesn't reuse freed memory within a
        // frame, so each growth of the table would leave its old one behind as waste.
        worlds->reserve(1024);
        renderers.clear();
        frameLights.clear();
        world.forEachObject(false, [this](SceneObject& o) {
            for (auto& c : o.components()) {
                // Components already marked for destruction are left out, so neither list holds
                // them.
                if (c->destroying()) continue;
                if (auto* r = componentCast<MeshRenderer>(c.get())) renderers.push_back(r);
                else if (auto* l = componentCast<Light>(c.get())) frameLights.push_back(l);
            }
            return true;
        });
    }
    std::vector<DrawItem> items;
    std::vector<FrameLight> lights;
    std::vector<std::pair<float, int>> candidates;  // (strength at the object, light index)
    std::int64_t frame = 0;

    // World matrix of a transform, computed on first request and then read from the cache. It
    // climbs the parents by recursion, so a chain is worked out once however many children share
    // it. The reference stays valid while further matrices are added, because unordered_map
    // doesn't move its elements when it grows; drawScene relies on that.
    const glm::mat4& worldOf(const Transform& t) {
        auto it = worlds->find(&t);
        if (it != worlds->end()) return it->second;
        // Read from right to left: scale, then rotate, then move.
        const glm::mat4 local = glm::translate(glm::mat4(1.f), t.localPosition()) *
                                glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.f), t.localScale());
        const Transform* p = t.parent();
        // The parent's matrix goes on the left: under a parent at x = 1 with scale 2, a child at
        // local x = 1 ends up at 1 + 2 * 1 = 3.
        const glm::mat4 w = p ? worldOf(*p) * local : local;
        return worlds->emplace(&t, w).first->second;
    }

    const Mesh& mesh(const std::string& name) {
        auto it = meshes.find(name);
        if (it != meshes.end()) return it->second;
        Mesh m = uploadPrimitive(name);
        // Nothing is stored for such a name, so meshes holds uploaded primitives alone; the cube
        // is put there by init().
        if (m.count == 0) return *fallback;  // unknown names draw as a cube
        return meshes.emplace(name, m).first->second;
    }

    // GL name of a texture, uploaded at its first use; 0 means there is none and the object is
    // drawn in its plain colour. The cache goes by the Texture's address, so pixels changed after
    // the upload are not sent again. An upload binds the texture on the active unit, which
    // drawScene keeps at 0 so that the shadow map on unit 1 isn't replaced.
    GLuint texture(const TextureRef& t) {
        if (!t || t->pixels().empty()) return 0;
        auto it = textures.find(t.get());
        if (it != textures.end()) return it->second.second;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A picture that doesn't tile is clamped, or filtering at its border would blend in the
        // opposite edge.
        const GLint wrap = t->tiles() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures.emplace(t.get(), std::make_pair(t, id));
        return id;
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

// Makes the programs, the fallback cube and the shadow map. Needs a current GL context, and has to
// run once before draw().
void SceneRenderer::init() {
    Impl& I = *impl_;
    I.program = linkProgram(kVs, kFs);
    I.depthProgram = linkProgram(kDepthVs, kDepthFs);
    auto loc = [&](const char* n) { return glGetUniformLocation(I.program, n); };
    // Filled by position: this list must follow the order of the fields in u exactly. All of them
    // are GLint, so a swapped pair would still compile and quietly set the wrong uniforms.
    I.u = {loc("uModel"),      loc("uNormalMat"),  loc("uViewProj"),   loc("uShadowVP"),  loc("uScale"),
           loc("uColor"),      loc("uEmission"),   loc("uTextured"),   loc("uTex"),       loc("uTiling"),
           loc("uAmbient"),    loc("uCamPos"),     loc("uLightCount"), loc("uLightPos"),  loc("uLightColor"),
           loc("uLightDir"),   loc("uShadowLight"), loc("uShadowMap"), loc("uFog"),       loc("uFogColor"),
           loc("uFogDensity"), loc("uScreen"),     loc("uVignette"),   loc("uGrain"),     loc("uSeed"),
           loc("uFit"),        loc("uGamma")};
    I.depthMvp = glGetUniformLocation(I.depthProgram, "uMvp");
    I.upscaleProgram = linkProgram(kUpscaleVs, kUpscaleFs);
    I.upscaleVeil = glGetUniformLocation(I.upscaleProgram, "uVeil");
    // The upscale triangle takes its corners from gl_VertexID and has no buffers, but a core
    // profile draws nothing without a vertex array bound.
    glGenVertexArrays(1, &I.emptyVao);
    I.meshes["cube"] = uploadPrimitive("cube");
    // The cube has to be in the map before mesh() can meet an unknown name, since that returns
    // what this points to.
    I.fallback = &I.meshes["cube"];

    glGenTextures(1, &I.shadowTex);
    glBindTexture(GL_TEXTURE_2D, I.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a comparison instead of a depth, as sampler2DShadow
    // requires: lit where the pixel is no farther from the light than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &I.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, I.shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; GL 3.3 would
    // otherwise call the frame buffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Leaves the default frame buffer bound: a caller with one of its own has to bind it again
    // before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the world into the frame buffer that is bound on entry, either directly or, below full
// scale, into a smaller target that is then stretched over it. Without a main camera nothing is
// drawn and the statistics stay at zero.
void SceneRenderer::draw(World& world, int width, int height, const SceneRenderOptions& options) {
    Impl& I = *impl_;
    stats_ = {};
    Camera* cam = Camera::main(world);
    if (!cam) return;
    const float scale = std::clamp(options.renderScale, 0.1f, 1.f);
    // At full scale the scene goes straight into the caller's frame buffer, which is not cleared
    // here.
    if (scale >= 1.f) {
        drawScene(world, *cam, width, height, options);
        return;
    }
    // 1280 x 720 at scale 0.5 is drawn as 640 x 360; at least one pixel is kept each way, as a
    // tiny window would otherwise round down to 0.
    const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    GLint screenFbo = 0;
    // The target is not always frame buffer 0, OffscreenView draws into an object of its own, so
    // the binding is read and put back. It must be read before ensureSceneTarget, which may change
    // it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    I.ensureSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, I.sceneFbo);
    glViewport(0, 0, w, h);
    const Color bg = cam->backgroundColor;
    // The background is used without toLinear, because the target holds finished sRGB values and
    // the clear colour bypasses the shader.
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene(world, *cam, w, h, options);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // drawScene leaves culling on with clockwise fronts, and the upscale triangle winds the other
    // way, so it would vanish if culling stayed on.
    glDisable(GL_CULL_FACE);
    glUseProgram(I.upscaleProgram);
    glUniform4fv(I.upscaleVeil, 1, glm::value_ptr(options.veil));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.sceneColor);
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Draws the scene into the bound frame buffer; width and height are that target's size, not the
// window's when the scene is scaled. It collects renderers and lights, fills the shadow map,
// culls, sorts and draws, and the order matters: the shadow pass needs the list before the
// camera's culling shortens it.
void SceneRenderer::drawScene(World& world, Camera& camera, int width, int height,
                              const SceneRenderOptions& options) {
    Impl& I = *impl_;
    ++I.frame;
    Camera* cam = &camera;
    I.newFrame(world);
    I.items.clear();
    I.lights.clear();

    const Transform& ct = cam->transform();
    const glm::mat4& camWorld = I.worldOf(ct);
    const glm::vec3 eye(camWorld[3]);
    const glm::quat camRot = ct.rotation();
    // Built from position and rotation alone, so a scale on the camera or its parents doesn't
    // stretch the view.
    const glm::mat4 view = glm::lookAtLH(eye, eye + camRot * glm::vec3(0, 0, 1), camRot * glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView),
                                                 static_cast<float>(width) / static_cast<float>(std::max(1, height)),
                                                 cam->nearClipPlane, cam->farClipPlane);
    const glm::mat4 vp = proj * view;
    const auto planes = frustumPlanes(vp);
    const glm::vec3 camForward = camRot * glm::vec3(0, 0, 1);

    // 1-2: visible renderers with their world matrices.
    for (MeshRenderer* r : I.renderers) {
        if (!r->visible()) continue;
        const Mesh& m = I.mesh(r->mesh);
        const glm::mat4& model = I.worldOf(r->transform());
        const glm::vec3 centre(model[3]);
        // The longest axis scales the bounding sphere: a mesh radius of 0.5 under scales 1, 2 and
        // 3 gives 1.5.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        DrawItem item;
        item.mesh = &m;
        const auto& slots = r->sharedMaterials();
        // Only the first material slot is drawn; with no slot the pointer is null, which later
        // means opaque white.
        item.material = slots.empty() ? nullptr : slots.front().get();
        item.model = model;
        item.centre = centre;
        item.radius = m.radius * scale;
        item.castShadows = r->castShadows;
        // Distance along the view direction rather than from the eye, the same order the depth
        // test goes by.
        item.depth = glm::dot(centre - eye, camForward);
        I.items.push_back(item);
    }

    // 3: the frame's lights.
    const double now = world.time().time();
    int shadowLight = -1;
    float shadowScore = 0.f;
    glm::mat4 shadowVP(1.f);
    for (Light* l : I.frameLights) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.f) continue;
        const glm::mat4& lw = I.worldOf(l->transform());
        FrameLight f;
        const glm::vec3 p(lw[3]);
        // The name and the place shift each lamp in time, so that several lamps don't flicker in
        // step; a lamp that moves shifts its phase along with it.
        const float phase = static_cast<float>(std::hash<std::string>{}(l->object().name()) % 1000) * 0.37f +
                            p.x * 1.3f + p.z * 0.7f;
        const float flick = flickerFactor(l->flicker, now, phase);
        f.color = toLinear(l->color) * (l->intensity * flick * kLightScale);
        f.dir = glm::normalize(l->transform().rotation() * glm::vec3(0, 0, 1));
        f.strength = l->intensity * flick;
        if (l->type == LightType::Directional) {
            f.range = 0.f;
        } else {
            f.pos = p;
            f.range = std::max(0.01f, l->range);
            if (l->type == LightType::Spot) {
                // The full angle is halved: 60 degrees gives a half cone of 30 with cosOuter 0.87,
                // and the inner cone at 70 percent of it, 21 degrees, gives cosInner 0.93. Light
                // fades between the two. The clamp keeps the shadow projection's angle below 180
                // degrees.
                const float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
                f.cosOuter = std::cos(half);
                f.cosInner = std::cos(half * 0.7f);
                if (l->shadows) {
                    // Strength times closeness to the camera: strength 2 and range 10 at 5 m score
                    // 1. A light whose range doesn't reach the camera scores 0 and is not chosen,
                    // as only a score above the best so far counts.
                    const float score = f.strength * std::max(0.f, 1.f - glm::distance(p, eye) / f.range);
                    if (score > shadowScore) {
                        shadowScore = score;
                        // The light is appended at the end of this round, so the present size is
                        // the index it will get.
                        shadowLight = static_cast<int>(I.lights.size());
                        // A light pointing almost straight up or down can't use the Y axis as up:
                        // the two would be parallel and the view matrix degenerate.
                        const glm::vec3 up = std::abs(f.dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
                        // The map is 0.05 radians, about 3 degrees, wider than the cone, so
                        // lookups at the cone's edge still fall inside it.
                        shadowVP = glm::perspectiveLH_NO(half * 2.f + 0.05f, 1.f, 0.05f, f.range) *
                                   glm::lookAtLH(p, p + f.dir, up);
                    }
                }
            }
        }
        I.lights.push_back(f);
    }
    stats_.lights = static_cast<int>(I.lights.size());

    // 4: the shadow map.
    GLint screenFbo = 0;
    // When the scene is scaled this is the small target and not the window, so the shadow pass has
    // to return to whatever was bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    glEnable(GL_DEPTH_TEST);
    // Must be on before the shadow map is cleared, because glClear skips the depth buffer while
    // depth writes are off.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
    glDisable(GL_BLEND);
    if (shadowLight >= 0) {
        const auto lightPlanes = frustumPlanes(shadowVP);
        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(I.depthProgram);
        glCullFace(GL_FRONT);  // back faces into the map: less acne on lit faces
        for (const DrawItem& it : I.items) {
            // The same alpha limit as in the split further down: what is drawn blended casts no
            // shadow, and an object without a material counts as opaque.
            if (!it.castShadows || (it.material && it.material->color.a < 0.999f)) continue;
            if (!sphereVisible(lightPlanes, it.centre, it.radius)) continue;
            const glm::mat4 mvp = shadowVP * it.model;
            glUniformMatrix4fv(I.depthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        }
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
        stats_.shadowed = true;
    }
    glViewport(0, 0, width, height);
    glCullFace(GL_BACK);

    // Culling after the shadow pass: objects outside the view still cast shadows into it.
    auto visibleEnd = std::partition(I.items.begin(), I.items.end(), [&](const DrawItem& it) {
        return sphereVisible(planes, it.centre, it.radius);
    });
    // Counts what the camera can't see, including objects that have just been drawn into the
    // shadow map.
    stats_.culled = static_cast<int>(I.items.end() - visibleEnd);
    I.items.erase(visibleEnd, I.items.end());
    // Both parts are sorted next, so a plain partition (no buffer of its own) does.
    auto transparentBegin = std::partition(I.items.begin(), I.items.end(), [](const DrawItem& it) {
        return !it.material || it.material->color.a >= 0.999f;
    });
    // The opaque part goes near to far and the transparent part far to near, since blending has to
    // start from what lies behind.
    std::sort(I.items.begin(), transparentBegin, [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::sort(transparentBegin, I.items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    glUseProgram(I.program);
    glUniformMatrix4fv(I.u.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    // Stays the identity when no light casts shadows; each object then gets slot -1 and the shader
    // doesn't look at the map.
    glUniformMatrix4fv(I.u.shadowVP, 1, GL_FALSE, glm::value_ptr(shadowVP));
    glUniform3fv(I.u.camPos, 1, glm::value_ptr(eye));
    auto& settings = world.system<RenderSettings>();
    // The ambient light is taken as linear light: 0.07 is a faint glow, not black.
    const glm::vec3 ambient(settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
    glUniform3fv(I.u.ambient, 1, glm::value_ptr(ambient));
    glUniform1i(I.u.fog, settings.fog() ? 1 : 0);
    const glm::vec3 fogColor = toLinear(settings.fogColor);
    glUniform3fv(I.u.fogColor, 1, glm::value_ptr(fogColor));
    glUniform1f(I.u.fogDensity, settings.fogDensity);
    glUniform2f(I.u.screen, static_cast<float>(width), static_cast<float>(height));
    // In a corner dot(q, q) is 0.5, so the colour is multiplied by 1 - 0.55 * 0.5 * 2 = 0.45; the
    // centre is left alone.
    glUniform1f(I.u.vignette, 0.55f);
    glUniform1f(I.u.grain, options.filmGrain ? 0.035f : 0.f);
    // Changes the grain from frame to frame and repeats after 97 frames, which keeps the number
    // small enough for the shader's conversion to an integer.
    glUniform1f(I.u.seed, static_cast<float>(I.frame % 97) * 13.1f);
    // Brightness 1 gives exactly 0.5, for which the shader takes its cheaper square root;
    // brightness 2 gives 0.25 and lifts a linear 0.0625 from 0.25 to 0.5. The clamp rules out a
    // division by zero.
    glUniform1f(I.u.gamma, 0.5f / std::clamp(settings.brightness, 0.1f, 10.f));
    glUniform1i(I.u.tex, 0);
    // The two samplers have different types and may not share a unit: left at their default of 0,
    // both would name the same one and the draw calls would fail.
    glUniform1i(I.u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, I.shadowTex);
    // Back to unit 0, where the loop below binds the materials' textures.
    glActiveTexture(GL_TEXTURE0);

    // 5-6: each object with its own lights.
    std::array<int, kMaxLights> chosen{};
    std::array<glm::vec4, kMaxLights> lpos{}, lcol{}, ldir{};
    const Material* lastMaterial = nullptr;
    bool first = true;
    for (auto it = I.items.begin(); it != I.items.end(); ++it) {
        // Reached once, at the first transparent object, and not at all when there is none. Depth
        // writes go off so that transparent objects don't hide each other, while the depth test
        // still hides them behind opaque ones.
        if (it == transparentBegin) {
            glEnable(GL_BLEND);
            // The target's alpha stays 1: the scaled picture is copied to the window as it is.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        }
        // The lights that reach the bounding sphere, strongest first.
        I.candidates.clear();
        for (int li = 0; li < static_cast<int>(I.lights.size()); ++li) {
            const FrameLight& L = I.lights[static_cast<std::size_t>(li)];
            float s = L.strength;
            // Directional lights have range 0 and skip these tests, so they reach every object at
            // full strength.
            if (L.range > 0.f) {
                const glm::vec3 d = it->centre - L.pos;
                const float dist = glm::length(d);
                if (dist - it->radius > L.range) continue;
                // With the light inside the sphere any direction can be lit, so the cone is not
                // tested; that also keeps the division below away from a distance of 0.
                if (L.cosOuter > -1.5f && dist > it->radius) {
                    const float toCentre = std::acos(std::clamp(glm::dot(d / dist, L.dir), -1.f, 1.f));
                    // Half the angle the sphere fills as seen from the light: radius 1 at distance
                    // 2 gives 30 degrees, so a cone of half angle 30 reaches the object until its
                    // centre is 60 degrees off the axis.
                    const float spread = std::asin(std::min(1.f, it->radius / dist));
                    if (toCentre - spread > std::acos(L.cosOuter)) continue;
                }
                // A straight-line estimate at the sphere's nearest point, used for ranking alone:
                // strength 2 and range 10, with distance 6 and radius 1, give 1. The shader
                // applies its own falloff.
                s *= 1.f - std::max(0.f, dist - it->radius) / L.range;
            }
            if (li == shadowLight) s += 1000.f;  // the shadowed light always keeps its slot
            I.candidates.emplace_back(s, li);
        }
        const int count = std::min(kMaxLights, static_cast<int>(I.candidates.size()));
        // Only the first count places need an order; lights beyond them are dropped for this
        // object.
        std::partial_sort(I.candidates.begin(), I.candidates.begin() + count, I.candidates.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (int k = 0; k < count; ++k) chosen[static_cast<std::size_t>(k)] = I.candidates[static_cast<std::size_t>(k)].second;
        // The shadow light's place in this object's own short list, which is what the shader
        // compares with. It stays -1 if that light doesn't reach the object.
        int shadowSlot = -1;
        for (int k = 0; k < count; ++k) {
            const FrameLight& L = I.lights[static_cast<std::size_t>(chosen[static_cast<std::size_t>(k)])];
            lpos[static_cast<std::size_t>(k)] = glm::vec4(L.pos, L.range);
            lcol[static_cast<std::size_t>(k)] = glm::vec4(L.color, L.cosInner);
            ldir[static_cast<std::size_t>(k)] = glm::vec4(L.dir, L.cosOuter);
            if (chosen[static_cast<std::size_t>(k)] == shadowLight) shadowSlot = k;
        }
        glUniform1i(I.u.lightCount, count);
        // Slots past count keep the values of earlier objects, which does no harm as the shader's
        // loop ends at uLightCount.
        if (count > 0) {
            glUniform4fv(I.u.lightPos, count, glm::value_ptr(lpos[0]));
            glUniform4fv(I.u.lightColor, count, glm::value_ptr(lcol[0]));
            glUniform4fv(I.u.lightDir, count, glm::value_ptr(ldir[0]));
        }
        glUniform1i(I.u.shadowLight, shadowSlot);

        // Neighbours with the same material skip these uniforms. The flag is needed because the
        // first object may have no material, and null would then equal the initial lastMaterial.
        if (first || it->material != lastMaterial) {
            const Material* mat = it->material;
            const Color c = mat ? mat->color : colors::white;
            const glm::vec3 lin = toLinear(c);
            glUniform4f(I.u.color, lin.r, lin.g, lin.b, c.a);
            const float emission = mat && mat->hasFloat("_Emission") ? mat->getFloat("_Emission") : 0.f;
            glUniform1f(I.u.emission, emission);
            const GLuint tex = mat ? I.texture(mat->mainTexture) : 0;
            glUniform1i(I.u.textured, tex ? 1 : 0);
            // A texture name other than 0 implies that both the material and its mainTexture
            // exist, so neither is checked again.
            glUniform1i(I.u.fit, tex && !mat->mainTexture->tiles() ? 1 : 0);
            if (tex) {
                glBindTexture(GL_TEXTURE_2D, tex);
                // The shader divides by the tiling, so it is kept above 0.
                glUniform1f(I.u.tiling, std::max(0.01f, mat->tiling));
            }
            lastMaterial = mat;
            first = false;
        }
        // The inverse transpose keeps normals at right angles to stretched surfaces: a scale of 2
        // along x turns the normal (1, 1, 0) into (0.5, 1, 0), which the shader then normalises.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it->model)));
        // Sent apart from the model matrix, because the vertex shader multiplies object positions
        // by it to measure texture coordinates in world units.
        const glm::vec3 scale(glm::length(glm::vec3(it->model[0])), glm::length(glm::vec3(it->model[1])),
                              glm::length(glm::vec3(it->model[2])));
        glUniformMatrix4fv(I.u.model, 1, GL_FALSE, glm::value_ptr(it->model));
        glUniformMatrix3fv(I.u.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform3fv(I.u.scale, 1, glm::value_ptr(scale));
        glBindVertexArray(it->mesh->vao);
        glDrawElements(GL_TRIANGLES, it->mesh->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawn;
    }
    // The transparent part may have switched depth writes off; left so, the next clear of a depth
    // buffer would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace nh
