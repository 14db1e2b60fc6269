/*
 * Draws text in white with SDL_ttf, converts the picture to a known pixel layout and keeps only
 * its alpha as the mask. Fonts are opened by size on first use and shared by later `paint` calls
 * until the painter is destroyed. `open` starts SDL_ttf first, since no font opens without it.
 */
#include "engine/window/TextPainter.h"

#include "engine/window/UiFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace nh {

namespace {

class TtfTextPainter final : public TextPainter {
public:
    TtfTextPainter() = default;
    TtfTextPainter(const TtfTextPainter&) = delete;
    TtfTextPainter& operator=(const TtfTextPainter&) = delete;
    ~TtfTextPainter() override {
        // The fonts are the painter's own: closed with it, so a run drawing maps holds none after.
        for (auto& [size, f] : fonts_)
            if (f) TTF_CloseFont(f);
    }

    bool paint(const std::string& text, int size, TextMask& out) override;

private:
    TTF_Font* font(int size);
    std::map<int, TTF_Font*> fonts_;  // by point size, opened on first use
};

TTF_Font* TtfTextPainter::font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = openUiFont(size);
    // A null is stored too, so a size that failed to open is not tried again by this painter.
    fonts_[size] = f;
    return f;
}

bool TtfTextPainter::paint(const std::string& text, int size, TextMask& out) {
    out = TextMask{};
    TTF_Font* f = font(size);
    if (!f || text.empty()) return false;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return false;
    // RGBA32 has its bytes in the order R, G, B, A on either endianness, so alpha is byte 3 of
    // each pixel.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surf) return false;
    out.width = surf->w;
    out.height = surf->h;
    out.alpha.resize(std::size_t(surf->w) * std::size_t(surf->h));
    for (int y = 0; y < surf->h; ++y) {
        // Rows are `pitch` bytes apart, which may be more than width × 4; the mask has no such
        // padding.
        const auto* row = static_cast<const std::uint8_t*>(surf->pixels) + static_cast<std::ptrdiff_t>(y) * surf->pitch;
        for (int x = 0; x < surf->w; ++x) out.alpha[std::size_t(y) * std::size_t(surf->w) + std::size_t(x)] = row[x * 4 + 3];
    }
    SDL_FreeSurface(surf);
    return true;
}

}  // namespace

std::unique_ptr<TextPainter> TextPainter::open() {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    return std::make_unique<TtfTextPainter>();
}

}  // namespace nh
