// A small forward renderer: one lit, fogged shader for primitives and one flat
// shader for the interface. Mesh data is generated here.
#include "engine/window/GlRenderer.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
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
#include "engine/ui/SpriteGenerator.h"
#include "engine/ui/Text.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/UiFont.h"

#include <SDL_ttf.h>
#include "engine/window/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace nh {

namespace {

const char* kUiVs = R"(#version 330 core
layout(location=0) in vec2 aPos; layout(location=1) in vec2 aUv;
uniform vec4 uRect; uniform vec2 uScreen; uniform vec2 uTurn; out vec2 vUv;
void main(){ vec2 h = (aPos - 0.5) * uRect.zw;
  vec2 p = uRect.xy + 0.5 * uRect.zw + vec2(h.x * uTurn.x - h.y * uTurn.y, h.x * uTurn.y + h.y * uTurn.x); vUv = aUv;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0); })";

// A tinted picture or a flat colour. The plain form is kept apart from the veiled
// one: with the veil's arithmetic in every rectangle the menu (a full-screen
// backdrop and its widgets) drew about 15 % slower on the software renderer.
const char* kUiFs = R"(#version 330 core
in vec2 vUv; out vec4 oColor; uniform vec4 uColor; uniform int uTextured; uniform sampler2D uTex;
void main(){ vec4 c = uColor; if (uTextured == 1) c *= texture(uTex, vUv); oColor = c; })";
// The same under a veil: the translucent full-screen panels drawn later, folded in
// (rgb premultiplied).
const char* kUiVeiledFs = R"(#version 330 core
in vec2 vUv; out vec4 oColor; uniform vec4 uColor; uniform int uTextured; uniform sampler2D uTex; uniform vec4 uVeil;
void main(){ vec4 c = uColor; if (uTextured == 1) c *= texture(uTex, vUv);
  oColor = vec4(c.rgb * (1.0 - uVeil.a) + uVeil.rgb, c.a); })";

// A veil (rgb premultiplied, amount) turns a colour x into x * (1 - a) + rgb.
// `under` applied first, then `over`, as one veil.
glm::vec4 stackVeils(const glm::vec4& under, const glm::vec4& over) {
    return {glm::vec3(under) * (1.f - over.a) + glm::vec3(over), 1.f - (1.f - under.a) * (1.f - over.a)};
}


}  // namespace

struct GlRenderer::Impl {
    // The interface's two programs: plain, and under a veil.
    struct UiProgram {
        GLuint id = 0;
        GLint rect = -1, screen = -1, color = -1, textured = -1, turn = -1, veil = -1;
    };
    UiProgram plain, veiled;
    const UiProgram* ui = &plain;  // the one in use
    SceneRenderer scene;
    GLuint uiVao = 0, uiVbo = 0;
    TTF_Font* fonts[4] = {nullptr, nullptr, nullptr, nullptr};
    struct TextTex {
        GLuint tex = 0;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    // Looked up by references to the text (std::less<>): a frame's lookups copy no string.
    std::map<std::tuple<std::string, int>, TextTex, std::less<>> texts;
    // Sprite pictures by name and size, uploaded once; 0 for a sprite without a picture.
    struct SpriteTex {
        GLuint tex = 0;
        std::int64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int>, SpriteTex, std::less<>> sprites;
    std::int64_t frame = 0;

    TTF_Font* font(int size) {
        const int idx = size <= 16 ? 0 : (size <= 28 ? 1 : (size <= 44 ? 2 : 3));
        static const int sizes[4] = {14, 24, 36, 56};
        if (!fonts[idx]) fonts[idx] = openUiFont(sizes[idx]);
        return fonts[idx];
    }

    TextTex* textTexture(const std::string& s, int size) {
        auto it = texts.find(std::forward_as_tuple(s, size));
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
        // Clamped: a repeating edge would bleed the far side's pixels into the first column.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(surf);
        return &texts.emplace(std::make_tuple(s, size), t).first->second;
    }

    GLuint spriteTexture(const Sprite& sprite) {
        const int w = static_cast<int>(sprite.size().x), h = static_cast<int>(sprite.size().y);
        if (auto it = sprites.find(std::forward_as_tuple(sprite.name(), w, h)); it != sprites.end()) {
            it->second.lastUsed = frame;
            return it->second.tex;
        }
        GLuint tex = 0;
        if (auto px = SpriteGenerator::standard().pixels(sprite.name(), w, h)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, px->width, px->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px->rgba.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        sprites.emplace(std::make_tuple(sprite.name(), w, h), SpriteTex{tex, frame});
        return tex;
    }

    // Textures of texts and sprites not drawn for two seconds are freed; so are
    // texts not drawn this frame once there are many (a text that changes every
    // frame leaves one texture per frame behind).
    static constexpr std::int64_t kUnusedFrames = 120;
    static constexpr std::size_t kManyTexts = 64;
    template <class Map>
    void dropUnused(Map& map, std::int64_t unusedFor) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.lastUsed >= unusedFor) {
                if (it->second.tex) glDeleteTextures(1, &it->second.tex);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
    void dropUnusedTextures() {
        if (texts.size() > kManyTexts) dropUnused(texts, 1);
        if (frame % 60 == 0) {
            dropUnused(texts, kUnusedFrames);
            dropUnused(sprites, kUnusedFrames);
        }
    }
    void freeAll() {
        dropUnused(texts, std::numeric_limits<std::int64_t>::min());
        dropUnused(sprites, std::numeric_limits<std::int64_t>::min());
    }

    glm::vec4 veil{0.f};  // the veil of the program in use
    std::vector<Canvas*> canvases;
    std::vector<Widget*> widgets;
    std::vector<std::pair<Canvas*, Widget*>> drawList;
    // Per entry of drawList: the veil of the translucent full-screen panels drawn
    // after it (a veil itself is folded into what lies under it and not drawn).
    std::vector<glm::vec4> veilsAbove;
    std::vector<glm::vec4> ownVeil;  // the entry's own veil when it is such a panel, else none (0)

    // Switches to the program for veil `v` (the frame's screen size set on both).
    void setVeil(const glm::vec4& v) {
        if (v == veil) return;
        const UiProgram* want = v == glm::vec4(0.f) ? &plain : &veiled;
        if (want != ui) {
            glUseProgram(want->id);
            ui = want;
        }
        if (ui == &veiled) glUniform4fv(veiled.veil, 1, glm::value_ptr(v));
        veil = v;
    }
    bool blending = false;

    // An opaque flat rectangle is drawn without blending: on a software renderer
    // a full-screen blend costs as much as shading the scaled world.
    // `degrees` turns the rectangle counter-clockwise about its centre.
    void uiRect(glm::vec2 min, glm::vec2 size, Color c, GLuint tex = 0, float degrees = 0.f) {
        const bool blend = tex != 0 || c.a < 0.999f;
        if (blend != blending) {
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = blend;
        }
        glUniform4f(ui->rect, min.x, min.y, size.x, size.y);
        glUniform4f(ui->color, c.r, c.g, c.b, c.a);
        glUniform1i(ui->textured, tex ? 1 : 0);
        const float a = glm::radians(degrees);
        glUniform2f(ui->turn, std::cos(a), std::sin(a));
        if (tex) glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    impl_->freeAll();  // the window keeps its context current while its renderer goes
    for (TTF_Font*& f : impl_->fonts)
        if (f) TTF_CloseFont(f);
}

bool GlRenderer::init() {
    if (epoxy_gl_version() < 33) {
        log::error("OpenGL 3.3 is needed; this context offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) log::warn("Text rendering is off: {}", TTF_GetError());
    for (auto [program, fs] : {std::pair{&impl_->plain, kUiFs}, std::pair{&impl_->veiled, kUiVeiledFs}}) {
        program->id = linkProgram(kUiVs, fs);
        program->rect = glGetUniformLocation(program->id, "uRect");
        program->screen = glGetUniformLocation(program->id, "uScreen");
        program->color = glGetUniformLocation(program->id, "uColor");
        program->textured = glGetUniformLocation(program->id, "uTextured");
        program->turn = glGetUniformLocation(program->id, "uTurn");
        program->veil = glGetUniformLocation(program->id, "uVeil");
    }
    impl_->scene.init();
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
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));

    // The widgets to draw, canvases by sort order then scene order, widgets in hierarchy order.
    I.drawList.clear();
    I.ownVeil.clear();
    std::size_t firstShown = 0;  // widgets before an opaque one covering the screen are hidden, and so is the world
    bool covered = false;
    if (drawInterface_) {
        I.canvases.clear();  // kept between frames: no allocation once it is large enough
        world.forEachObject(false, [&I](SceneObject& o) {
            if (auto* c = o.getComponent<Canvas>(); c && !c->destroying()) I.canvases.push_back(c);
            return true;
        });
        std::stable_sort(I.canvases.begin(), I.canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
        for (Canvas* canvas : I.canvases) {
            if (!canvas->isShown()) continue;
            I.widgets.clear();
            canvas->object().getComponentsInChildren<Widget>(I.widgets, false);
            for (Widget* w : I.widgets) {
                if (w->canvas() != canvas || !w->visible()) continue;
                glm::vec4 veil(0.f);
                if (auto* img = dynamic_cast<Image*>(w);
                    img && !img->activeSprite() && img->type == ImageType::Simple && img->rotation == 0.f) {
                    const Rect r = img->screenRect();
                    const float alpha = img->color.a * img->groupAlpha();
                    if (r.min.x <= 0.f && r.min.y <= 0.f && r.max().x >= screen.x && r.max().y >= screen.y) {
                        if (alpha >= 0.999f) {
                            firstShown = I.drawList.size();
                            covered = true;
                        } else if (alpha > 0.001f) {
                            veil = {glm::vec3(img->color.r, img->color.g, img->color.b) * alpha, alpha};
                        }
                    }
                }
                I.drawList.emplace_back(canvas, w);
                I.ownVeil.push_back(veil);
            }
        }
    }

    Camera* cam = Camera::main(world);
    // Translucent flat panels over the whole window (a fade, a dimmed backdrop) are
    // not blended over every pixel: each is folded into what lies under it, the
    // scaled world as it is scaled up and each widget as it is drawn. A world drawn
    // at full size has no pass to fold into, so the panels are drawn then.
    const bool foldVeils = covered || !cam || sceneOptions_.renderScale < 1.f;
    I.veilsAbove.assign(I.drawList.size(), glm::vec4(0.f));
    glm::vec4 above(0.f);
    for (std::size_t i = I.drawList.size(); i-- > firstShown;) {
        I.veilsAbove[i] = above;
        if (foldVeils) above = stackVeils(I.ownVeil[i], above);
    }
    if (!covered) {
        Color bg = cam ? cam->backgroundColor : colors::black;
        if (!cam) {  // nothing but the cleared window under the veils
            const glm::vec3 c = glm::vec3(bg.r, bg.g, bg.b) * (1.f - above.a) + glm::vec3(above);
            bg = {c.r, c.g, c.b, 1.f};
        }
        glClearColor(bg.r, bg.g, bg.b, 1.f);
        // A scaled world is drawn over the whole window: nothing to clear then.
        if (!cam || sceneOptions_.renderScale >= 1.f) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SceneRenderOptions scene = sceneOptions_;
        scene.veil = above;
        I.scene.draw(world, width, height, scene);
    }
    if (!drawInterface_) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    I.blending = false;
    // The window's alpha stays 1 under blended widgets (read-back pictures are opaque).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const auto* program : {&I.veiled, &I.plain}) {  // the plain one stays in use
        glUseProgram(program->id);
        glUniform2f(program->screen, screen.x, screen.y);
    }
    I.ui = &I.plain;
    glBindVertexArray(I.uiVao);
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
        min = glm::floor(min + 0.5f);  // whole pixels: the glyphs stay sharp
        I.uiRect(min, size, color, t->tex);
    };
    I.veil = glm::vec4(0.f);
    for (std::size_t i = firstShown; i < I.drawList.size(); ++i) {
        if (foldVeils && I.ownVeil[i].a > 0.f) continue;
        I.setVeil(I.veilsAbove[i]);
        auto [canvas, w] = I.drawList[i];
        {
            const Rect rect = w->screenRect();
            const float groupAlpha = w->groupAlpha();
            if (auto* img = dynamic_cast<Image*>(w)) {
                Color c = img->color;
                c.a *= groupAlpha;
                glm::vec2 size = rect.size;
                if (img->type == ImageType::Filled) size.x *= img->fillAmount();
                // The sprite's picture tinted by the colour; a sprite without one is the colour alone.
                const GLuint tex = img->activeSprite() ? I.spriteTexture(*img->activeSprite()) : 0;
                if (c.a > 0.001f) I.uiRect(rect.min, size, c, tex, img->rotation);
            } else if (auto* txt = dynamic_cast<Text*>(w)) {
                drawText(txt->text(), txt->fontSize, txt->color, txt->alignment, rect, groupAlpha, canvas->scaleFactor());
            } else if (auto* field = dynamic_cast<InputField*>(w)) {
                // An image on the field's object is its background; only a bare field gets a white box.
                if (!field->getComponent<Image>()) I.uiRect(rect.min, rect.size, {1.f, 1.f, 1.f, 0.85f * groupAlpha});
                drawText(field->text(), field->fontSize, field->textColor, TextAlignment::Center, rect, groupAlpha,
                         canvas->scaleFactor());
            } else if (auto* slider = dynamic_cast<Slider*>(w)) {
                // A track, its filled part and a handle at the value.
                const float v = slider->normalizedValue();
                const glm::vec2 track(rect.size.x, std::max(4.f, rect.size.y * 0.25f));
                const glm::vec2 at(rect.min.x, rect.center().y - track.y * 0.5f);
                I.uiRect(at, track, {0.3f, 0.3f, 0.3f, 0.9f * groupAlpha});
                I.uiRect(at, {track.x * v, track.y}, {0.8f, 0.8f, 0.8f, 0.9f * groupAlpha});
                const float handle = rect.size.y;
                I.uiRect({rect.min.x + track.x * v - handle * 0.5f, rect.min.y}, {handle, handle},
                         {1.f, 1.f, 1.f, groupAlpha});
            }
        }
    }
    I.setVeil(glm::vec4(0.f));
    // Placeholders for what the ads package shows over the game.
    if (auto* ads = world.findSystem<AdsPackage>()) {
        const Rect whole{{0.f, 0.f}, screen};
        const float scale = screen.y / 720.f;
        if (ads->isInterstitialShowing() || ads->isRewardedVideoShowing()) {
            I.uiRect(whole.min, whole.size, {0.05f, 0.05f, 0.1f, 0.95f});
            drawText("Advertisement", 36, colors::white, TextAlignment::Center, whole, 1.f, scale);
        } else if (ads->isBannerShown()) {
            const float h = 50.f * scale;
            const Rect strip{{0.f, ads->bannerPosition() == BannerPosition::Top ? screen.y - h : 0.f}, {screen.x, h}};
            I.uiRect(strip.min, strip.size, {0.9f, 0.9f, 0.85f, 0.9f});
            drawText("Advertisement", 16, {0.1f, 0.1f, 0.1f, 1.f}, TextAlignment::Center, strip, 1.f, scale);
        }
    }
    I.dropUnusedTextures();
}

const SceneRenderer::Stats& GlRenderer::sceneStats() const { return impl_->scene.stats(); }

std::size_t GlRenderer::interfaceTextures() const {
    std::size_t n = impl_->texts.size();
    for (const auto& [key, sprite] : impl_->sprites) n += sprite.tex != 0;
    return n;
}

std::vector<unsigned char> GlRenderer::readPixels(int width, int height) const {
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

bool GlRenderer::saveScreenshot(const std::string& path, int width, int height) const {
    const std::vector<unsigned char> px = readPixels(width, height);
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

}  // namespace nh
