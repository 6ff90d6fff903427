// Cushion shading of treemap areas into a 32-bit picture: each area's colour lit by a light
// from the upper left over the area's cushion, so the nesting shows without borders.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/model/MemoryLimit.h"
#include "views/TreemapLayout.h"

namespace views {

// Top-down rows of 0x00RRGGBB pixels, as a 32-bit top-down DIB section holds them.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(Announced(static_cast<size_t>(w) * h)) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  private:
    static size_t Announced(size_t count) {
        scan::AnnounceAllocation(count * sizeof(uint32_t));
        return count;
    }
};

void ShadeCushion(Picture& picture, const TreemapArea& area, uint32_t rgb);

// A colour faded most of the way to a light grey: the areas not chosen when one type is.
constexpr uint32_t Dimmed(uint32_t rgb) {
    auto fade = [](uint32_t c) { return (c + 3 * 0xE0) / 4; };
    return fade(rgb >> 16) << 16 | fade((rgb >> 8) & 0xFF) << 8 | fade(rgb & 0xFF);
}

}  // namespace views
