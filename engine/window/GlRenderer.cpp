// A small forward renderer: one lit, fogged shader for primitives and one flat
// shader for the interface. Mesh data is generated here.
#include "engine/window/GlRenderer.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace nh {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
uniform mat4 uModel; uniform mat4 uViewProj;
out vec3 vWorld; out vec3 vNormal;
void main(){ vec4 w = uModel * vec4(aPos,1.0); vWorld = w.xyz;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal; gl_Position = uViewProj * w; })";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld; in vec3 vNormal; out vec4 oColor;
uniform vec4 uColor; uniform vec3 uAmbient; uniform vec3 uCamPos;
uniform int uLightCount; uniform vec4 uLightPos[8]; uniform vec4 uLightColor[8];
uniform int uFog; uniform vec3 uFogColor; uniform float uFogDensity;
void main(){
  vec3 n = normalize(vNormal); vec3 c = uAmbient;
  vec3 toCam = normalize(uCamPos - vWorld);
  c += vec3(0.25) * max(dot(n, toCam), 0.0);   // a dim headlight so the dark house stays readable
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i].xyz - vWorld; float dist = length(d);
    float range = max(uLightPos[i].w, 0.001);
    float att = clamp(1.0 - dist / range, 0.0, 1.0);
    c += uLightColor[i].rgb * uLightColor[i].a * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  vec3 col = uColor.rgb * c;
  if (uFog == 1) { float z = length(uCamPos - vWorld); float f = exp(-pow(uFogDensity * z, 2.0));
    col = mix(uFogColor, col, clamp(f, 0.0, 1.0)); }
  oColor = vec4(col, uColor.a); })";

const char* kUiVs = R"(#version 330 core
layout(location=0) in vec2 aPos; layout(location=1) in vec2 aUv;
uniform vec4 uRect; uniform vec2 uScreen; out vec2 vUv;
void main(){ vec2 p = uRect.xy + aPos * uRect.zw; vUv = aUv;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0); })";

const char* kUiFs = R"(#version 330 core
in vec2 vUv; out vec4 oColor; uniform vec4 uColor; uniform int uTextured; uniform sampler2D uTex;
void main(){ vec4 c = uColor; if (uTextured == 1) c *= texture(uTex, vUv); oColor = c; })";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error("Shader failed to compile: {}", buf);
    }
    return s;
}

GLuint link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

Mesh upload(const std::vector<float>& v) {  // interleaved position, normal
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.count = static_cast<GLsizei>(v.size() / 6);
    return m;
}

void pushTri(std::vector<float>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
    for (glm::vec3 p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

std::vector<float> cubeData() {
    std::vector<float> v;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& f : n) {
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 r = glm::cross(u, f);
        glm::vec3 c = f * 0.5f;
        glm::vec3 p0 = c - r * 0.5f - u * 0.5f, p1 = c + r * 0.5f - u * 0.5f, p2 = c + r * 0.5f + u * 0.5f,
                  p3 = c - r * 0.5f + u * 0.5f;
        pushTri(v, p0, p1, p2, f);
        pushTri(v, p0, p2, p3, f);
    }
    return v;
}

std::vector<float> sphereData() {
    std::vector<float> v;
    const int rings = 12, segs = 18;
    auto at = [&](int r, int s) {
        const float th = glm::pi<float>() * static_cast<float>(r) / rings;
        const float ph = glm::two_pi<float>() * static_cast<float>(s) / segs;
        return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)) * 0.5f;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            glm::vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (glm::vec3 p : {a, c, b, a, d, c}) {
                glm::vec3 nn = glm::normalize(p);
                v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z});
            }
        }
    return v;
}

std::vector<float> planeData(float half) {
    std::vector<float> v;
    const glm::vec3 up(0, 1, 0);
    pushTri(v, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, up);
    pushTri(v, {-half, 0, -half}, {half, 0, half}, {half, 0, -half}, up);
    return v;
}

std::vector<float> quadData() {
    std::vector<float> v;
    const glm::vec3 n(0, 0, -1);
    pushTri(v, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, n);
    pushTri(v, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, n);
    return v;
}

}  // namespace

struct GlRenderer::Impl {
    GLuint meshProgram = 0, uiProgram = 0;
    std::map<std::string, Mesh> meshes;
    GLuint uiVao = 0, uiVbo = 0;
    TTF_Font* fonts[4] = {nullptr, nullptr, nullptr, nullptr};
    struct TextTex {
        GLuint tex = 0;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int>, TextTex> texts;
    std::int64_t frame = 0;

    TTF_Font* font(int size) {
        const int idx = size <= 16 ? 0 : (size <= 28 ? 1 : (size <= 44 ? 2 : 3));
        static const int sizes[4] = {14, 24, 36, 56};
        if (!fonts[idx]) {
            for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
                fonts[idx] = TTF_OpenFont(path, sizes[idx]);
                if (fonts[idx]) break;
            }
        }
        return fonts[idx];
    }

    TextTex* textTexture(const std::string& s, int size) {
        auto key = std::make_tuple(s, size);
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* f = font(size);
        if (!f || s.empty()) return nullptr;
        SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, 1200);
        if (!raw) return nullptr;
        SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(raw);
        if (!surf) return nullptr;
        TextTex t;
        t.w = surf->w;
        t.h = surf->h;
        t.lastUsed = frame;
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, surf->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surf->w, surf->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, surf->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        SDL_FreeSurface(surf);
        return &texts.emplace(key, t).first->second;
    }

    void dropOldTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 120) {
                glDeleteTextures(1, &it->second.tex);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    void uiRect(glm::vec2 min, glm::vec2 size, Color c, glm::vec2 screen, GLuint tex = 0) {
        glUniform4f(glGetUniformLocation(uiProgram, "uRect"), min.x, min.y, size.x, size.y);
        glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), screen.x, screen.y);
        glUniform4f(glGetUniformLocation(uiProgram, "uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(glGetUniformLocation(uiProgram, "uTextured"), tex ? 1 : 0);
        if (tex) glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    for (TTF_Font*& f : impl_->fonts)
        if (f) TTF_CloseFont(f);
}

bool GlRenderer::init() {
    if (epoxy_gl_version() < 33) {
        log::error("OpenGL 3.3 is needed; this context offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) log::warn("Text rendering is off: {}", TTF_GetError());
    impl_->meshProgram = link(kMeshVs, kMeshFs);
    impl_->uiProgram = link(kUiVs, kUiFs);
    impl_->meshes["cube"] = upload(cubeData());
    impl_->meshes["sphere"] = upload(sphereData());
    impl_->meshes["plane"] = upload(planeData(5.f));
    impl_->meshes["quad"] = upload(quadData());
    const float ui[] = {0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0};
    glGenVertexArrays(1, &impl_->uiVao);
    glGenBuffers(1, &impl_->uiVbo);
    glBindVertexArray(impl_->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->uiVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof ui, ui, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    return true;
}

void GlRenderer::draw(World& world, int width, int height) {
    Impl& I = *impl_;
    ++I.frame;
    glViewport(0, 0, width, height);
    Camera* cam = Camera::main(world);
    const Color bg = cam ? cam->backgroundColor : colors::black;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
        glDisable(GL_BLEND);
        glUseProgram(I.meshProgram);
        const Transform& ct = cam->transform();
        const glm::vec3 eye = ct.position();
        // Left-handed view: looking along +z; mirror x to reuse a right-handed projection.
        glm::mat4 view = glm::lookAtLH(eye, eye + ct.forward(), ct.up());
        glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView),
                                               static_cast<float>(width) / std::max(1, height), cam->nearClipPlane,
                                               cam->farClipPlane);
        const glm::mat4 vp = proj * view;
        glUniformMatrix4fv(glGetUniformLocation(I.meshProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(glGetUniformLocation(I.meshProgram, "uCamPos"), 1, glm::value_ptr(eye));
        auto& settings = world.system<RenderSettings>();
        glUniform3f(glGetUniformLocation(I.meshProgram, "uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                    settings.ambientLight.b);
        glUniform1i(glGetUniformLocation(I.meshProgram, "uFog"), settings.fog() ? 1 : 0);
        glUniform3f(glGetUniformLocation(I.meshProgram, "uFogColor"), settings.fogColor.r, settings.fogColor.g,
                    settings.fogColor.b);
        glUniform1f(glGetUniformLocation(I.meshProgram, "uFogDensity"), settings.fogDensity);

        std::vector<glm::vec4> lpos, lcol;
        for (Light* l : world.findAll<Light>()) {
            if (!l->isActiveAndEnabled() || lpos.size() >= 8) continue;
            lpos.emplace_back(l->transform().position(), l->range);
            lcol.emplace_back(l->color.r, l->color.g, l->color.b, l->intensity);
        }
        glUniform1i(glGetUniformLocation(I.meshProgram, "uLightCount"), static_cast<int>(lpos.size()));
        if (!lpos.empty()) {
            glUniform4fv(glGetUniformLocation(I.meshProgram, "uLightPos"), static_cast<GLsizei>(lpos.size()),
                         glm::value_ptr(lpos[0]));
            glUniform4fv(glGetUniformLocation(I.meshProgram, "uLightColor"), static_cast<GLsizei>(lcol.size()),
                         glm::value_ptr(lcol[0]));
        }
        for (MeshRenderer* r : world.findAll<MeshRenderer>()) {
            if (!r->visible()) continue;
            auto it = I.meshes.find(r->mesh);
            const Mesh& m = it != I.meshes.end() ? it->second : I.meshes["cube"];
            const MaterialRef mat = r->sharedMaterial();
            const Color c = mat ? mat->color : colors::white;
            const glm::mat4 model = r->transform().localToWorldMatrix();
            glUniformMatrix4fv(glGetUniformLocation(I.meshProgram, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glUniform4f(glGetUniformLocation(I.meshProgram, "uColor"), c.r, c.g, c.b, c.a);
            glBindVertexArray(m.vao);
            glDrawArrays(GL_TRIANGLES, 0, m.count);
        }
    }

    // Interface on top, canvases by sort order then scene order; widgets in hierarchy order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(I.uiProgram);
    glBindVertexArray(I.uiVao);
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    auto drawText = [&](const std::string& text, int fontSize, Color color, TextAlignment align, const Rect& rect,
                        float alpha, float scale) {
        const int px = static_cast<int>(static_cast<float>(fontSize) * scale);
        auto* t = I.textTexture(text, px);
        if (!t) return;
        color.a *= alpha;
        const glm::vec2 size(static_cast<float>(t->w), static_cast<float>(t->h));
        glm::vec2 min(rect.min.x, rect.center().y - size.y * 0.5f);
        if (align == TextAlignment::Center) min.x = rect.center().x - size.x * 0.5f;
        if (align == TextAlignment::Right) min.x = rect.max().x - size.x;
        I.uiRect(min, size, color, screen, t->tex);
    };
    std::vector<Canvas*> canvases = world.findAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        if (!canvas->isShown()) continue;
        std::vector<Widget*> widgets;
        canvas->object().getComponentsInChildren<Widget>(widgets, false);
        for (Widget* w : widgets) {
            if (w->canvas() != canvas || !w->visible()) continue;
            const Rect rect = w->screenRect();
            const float groupAlpha = w->groupAlpha();
            if (auto* img = dynamic_cast<Image*>(w)) {
                Color c = img->color;
                c.a *= groupAlpha;
                glm::vec2 size = rect.size;
                if (img->type == ImageType::Filled) size.x *= img->fillAmount();
                if (c.a > 0.001f) I.uiRect(rect.min, size, c, screen);
            } else if (auto* txt = dynamic_cast<Text*>(w)) {
                drawText(txt->text(), txt->fontSize, txt->color, txt->alignment, rect, groupAlpha, canvas->scaleFactor());
            } else if (auto* field = dynamic_cast<InputField*>(w)) {
                // An image on the field's object is its background; only a bare field gets a white box.
                if (!field->getComponent<Image>()) I.uiRect(rect.min, rect.size, {1.f, 1.f, 1.f, 0.85f * groupAlpha}, screen);
                drawText(field->text(), field->fontSize, field->textColor, TextAlignment::Center, rect, groupAlpha,
                         canvas->scaleFactor());
            } else if (auto* slider = dynamic_cast<Slider*>(w)) {
                // A track, its filled part and a handle at the value.
                const float v = slider->normalizedValue();
                const glm::vec2 track(rect.size.x, std::max(4.f, rect.size.y * 0.25f));
                const glm::vec2 at(rect.min.x, rect.center().y - track.y * 0.5f);
                I.uiRect(at, track, {0.3f, 0.3f, 0.3f, 0.9f * groupAlpha}, screen);
                I.uiRect(at, {track.x * v, track.y}, {0.8f, 0.8f, 0.8f, 0.9f * groupAlpha}, screen);
                const float handle = rect.size.y;
                I.uiRect({rect.min.x + track.x * v - handle * 0.5f, rect.min.y}, {handle, handle},
                         {1.f, 1.f, 1.f, groupAlpha}, screen);
            }
        }
    }
    // Placeholders for what the ads package shows over the game.
    if (auto* ads = world.findSystem<AdsPackage>()) {
        const Rect whole{{0.f, 0.f}, screen};
        const float scale = screen.y / 720.f;
        if (ads->isInterstitialShowing() || ads->isRewardedVideoShowing()) {
            I.uiRect(whole.min, whole.size, {0.05f, 0.05f, 0.1f, 0.95f}, screen);
            drawText("Advertisement", 36, colors::white, TextAlignment::Center, whole, 1.f, scale);
        } else if (ads->isBannerShown()) {
            const float h = 50.f * scale;
            const Rect strip{{0.f, ads->bannerPosition() == BannerPosition::Top ? screen.y - h : 0.f}, {screen.x, h}};
            I.uiRect(strip.min, strip.size, {0.9f, 0.9f, 0.85f, 0.9f}, screen);
            drawText("Advertisement", 16, {0.1f, 0.1f, 0.1f, 1.f}, TextAlignment::Center, strip, 1.f, scale);
        }
    }
    if (I.frame % 60 == 0) I.dropOldTexts();
}

bool GlRenderer::saveScreenshot(const std::string& path, int width, int height) const {
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

}  // namespace nh
