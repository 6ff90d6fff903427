/*
 * Lights every pixel of an area, clipped to the picture. The cushion's coefficients give the
 * surface slope at each pixel centre, the cosine between its normal and a fixed light sets the
 * brightness, and each channel of the colour is scaled by that brightness.
 */
#include "views/CushionShading.h"

#include <algorithm>
#include <cmath>

namespace views {
namespace {

// Light from the upper left and mostly from the front; ambient and diffuse parts as fractions.
constexpr float kLightX = -0.09759f, kLightY = -0.19518f, kLightZ = 0.9759f;
constexpr float kAmbient = 0.25f, kDiffuse = 0.85f;

// Rounds to nearest and caps at 255: a channel of 100 at intensity 0.855 gives 85.5, which is
// stored as 86.
uint32_t Channel(uint32_t rgb, int shift, float intensity) {
    const float value = static_cast<float>((rgb >> shift) & 0xFF) * intensity;
    return static_cast<uint32_t>(std::min(255.0f, value + 0.5f)) << shift;
}

}  // namespace

void ShadeCushion(Picture& picture, const TreemapArea& area, uint32_t rgb) {
    const int left = std::max(area.left, 0), right = std::min(area.right, picture.width);
    const int top = std::max(area.top, 0), bottom = std::min(area.bottom, picture.height);
    const Cushion& c = area.cushion;
    for (int y = top; y < bottom; ++y) {
        const float ny = -(2 * c.s2y * (static_cast<float>(y) + 0.5f) + c.s1y);
        uint32_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        for (int x = left; x < right; ++x) {
            const float nx = -(2 * c.s2x * (static_cast<float>(x) + 0.5f) + c.s1x);
            const float cosine =
                (nx * kLightX + ny * kLightY + kLightZ) / std::sqrt(nx * nx + ny * ny + 1.0f);
            // Intensity runs from 0.25 for a face turned away to 1.10 for one facing the light,
            // which is why Channel caps at 255.
            const float intensity = kAmbient + kDiffuse * std::max(0.0f, cosine);
            row[x] = Channel(rgb, 16, intensity) | Channel(rgb, 8, intensity) |
                     Channel(rgb, 0, intensity);
        }
    }
}

}  // namespace views
