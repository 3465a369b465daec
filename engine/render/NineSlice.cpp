/*
 * Cuts a box into at most nine rectangles: four cut lines on each axis, in pixels and in uv, are
 * paired with their neighbours. Pixel and uv borders are fitted separately, so squeezing a small
 * box does not change which part of the sprite a corner shows.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {
// Two borders that share a length of size: each at least 0, shrunk together to fit.
void Fit(float& a, float& b, float size) {
    a = std::isfinite(a) ? std::max(a, 0.f) : 0;
    b = std::isfinite(b) ? std::max(b, 0.f) : 0;
    if (a + b > size && a + b > 0) {
        const float k = size / (a + b);
        // Borders of 30 and 10 in a size of 20 give k = 0.5, so 15 and 5; b takes the remainder so
        // that the two fill the size.
        a *= k;
        b = size - a;
    }
}
} // namespace

size_t NineSlice::Split(Vec4 box, Vec4 border, Vec4 uvBorder, std::array<SliceQuad, 9>& out) {
    const float left = box.x, top = box.y, width = box.z, height = box.w;
    // Negated so that NaN is turned away too.
    if (!(width > 0) || !(height > 0)) return 0;
    Fit(border.x, border.z, width);
    Fit(border.w, border.y, height);
    Fit(uvBorder.x, uvBorder.z, 1);
    Fit(uvBorder.w, uvBorder.y, 1);
    const float xs[4] = {left, left + border.x, left + width - border.z, left + width};
    const float ys[4] = {top, top + border.w, top + height - border.y, top + height};
    const float us[4] = {0, uvBorder.x, 1 - uvBorder.z, 1};
    const float vs[4] = {0, uvBorder.w, 1 - uvBorder.y, 1};
    size_t n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // With no borders only the middle part has an area, and the result is 1.
            if (!(xs[col + 1] > xs[col]) || !(ys[row + 1] > ys[row])) continue;
            out[n++] = SliceQuad{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}};
        }
    return n;
}

} // namespace rc
