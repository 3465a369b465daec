/*
 * Divides the view into cells, sorts them into covered, smooth and fine, and emits triangles for
 * the last two. Fit comes first, since without it there are no cells; a frame then goes through
 * Clear, Cover for its bodies, Refine and Triangles. Cover works on outlines in pixels, Refine on
 * directions at the grid points that neighbouring cells share. Both write one state per cell, in
 * which covered wins over fine.
 */
#include "engine/render/SkyCells.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rc {

namespace {

constexpr int kRows = 30;
constexpr int kSmallestCell = 16;
// How far inside the outline a cell's corners must lie: past the rasteriser's rounding at its edge.
constexpr float kMarginPixels = 1;

// Positive when b turns counter-clockwise from a, zero when they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The convex hull, counter-clockwise (Andrew's monotone chain); `points` is sorted in place.
size_t Hull(std::array<Vec2, 8>& points, size_t count, std::array<Vec2, 16>& hull) {
    std::sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Popping on zero as well drops duplicate and collinear points, so a body seen edge-on ends
    // with fewer than three sides.
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The way back builds the other chain. It starts at count - 2, as the last point is already on
    // the hull, and lower keeps it from popping the first chain.
    for (size_t i = count - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i];
    }
    return k > 1 ? k - 1 : k;  // the last point repeats the first
}

} // namespace

void SkyCells::Fit(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the grid and also the cells' states, which Clear resets.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Rounded up so that kRows rows reach the top: 960 pixels give cells of 32. A width of 540
    // then takes 17 columns, the last one 28 pixels wide.
    cell_ = std::max(kSmallestCell, (height + kRows - 1) / kRows);
    columns_ = (width + cell_ - 1) / cell_;
    rows_ = (height + cell_ - 1) / cell_;
    points_.clear();
    for (int row = 0; row <= rows_; ++row)
        for (int column = 0; column <= columns_; ++column) {
            const Vec2 pixel = Pixel(column, row);
            points_.emplace_back(pixel.x / static_cast<float>(width_) * 2 - 1, pixel.y / static_cast<float>(height_) * 2 - 1);
        }
    state_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), kSky);
}

// The min puts the last points on the view's edge: with 32 pixel cells and a width of 540, column
// 17 lands on 540, not 544.
Vec2 SkyCells::Pixel(int column, int row) const {
    return Vec2(static_cast<float>(std::min(column * cell_, width_)), static_cast<float>(std::min(row * cell_, height_)));
}

void SkyCells::Clear() { std::fill(state_.begin(), state_.end(), kSky); }

void SkyCells::Cover(std::span<const Vec3> corners, const Mat4& toClip) {
    if (corners.size() < 3 || corners.size() > 8 || state_.empty()) return;
    std::array<Vec2, 8> screen{};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec4 clip = toClip * Vec4(corners[i], 1);
        // Written as a negation so that a NaN w is rejected too. One corner outside the depth
        // range gives up the whole body, since clipping would change its outline.
        if (!(clip.w > 1e-6f) || clip.z < -clip.w || clip.z > clip.w) return;
        const Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
        if (!std::isfinite(ndc.x) || !std::isfinite(ndc.y)) return;
        screen[i] = (ndc * 0.5f + 0.5f) * Vec2(static_cast<float>(width_), static_cast<float>(height_));
    }
    // Most bodies are too small on the screen to hold a cell: their bounds tell, before the hull.
    Vec2 low = screen[0], high = screen[0];
    for (size_t i = 1; i < corners.size(); ++i) {
        low = glm::min(low, screen[i]);
        high = glm::max(high, screen[i]);
    }
    if (high.x - low.x < static_cast<float>(cell_) || high.y - low.y < static_cast<float>(cell_)) return;
    std::array<Vec2, 16> hull{};
    const size_t sides = Hull(screen, corners.size(), hull);
    if (sides < 3) return;
    // The cells that may lie inside: those within the outline's bounds.
    const auto cellOf = [this](float pixels, int count) { return std::clamp(static_cast<int>(std::floor(pixels / static_cast<float>(cell_))), 0, count - 1); };
    const int c0 = cellOf(low.x, columns_), c1 = cellOf(high.x, columns_);
    const int r0 = cellOf(low.y, rows_), r1 = cellOf(high.y, rows_);
    // Which grid points lie inside, by at least the margin from every side.
    const int span = c1 - c0 + 2;
    // Each direction has one more grid point than cells: columns 3 to 5 need points 3 to 6, a span
    // of 4.
    inside_.assign(static_cast<size_t>(span) * static_cast<size_t>(r1 - r0 + 2), 0);
    for (int row = r0; row <= r1 + 1; ++row)
        for (int column = c0; column <= c1 + 1; ++column) {
            const Vec2 p = Pixel(column, row);
            bool in = true;
            for (size_t i = 0; i < sides && in; ++i) {
                // The cross product is the edge's length times the point's distance from it,
                // positive inside a counter-clockwise hull. Scaling the margin by that length
                // compares pixels without a division.
                const Vec2 edge = hull[(i + 1) % sides] - hull[i];
                in = Cross(edge, p - hull[i]) >= kMarginPixels * glm::length(edge);
            }
            inside_[static_cast<size_t>((row - r0) * span + column - c0)] = in ? 1 : 0;
        }
    const auto in = [&](int column, int row) { return inside_[static_cast<size_t>((row - r0) * span + column - c0)] != 0; };
    // The outline is convex, so four corners inside put the whole cell inside; a partly hidden
    // cell keeps its sky.
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            if (in(column, row) && in(column + 1, row) && in(column, row + 1) && in(column + 1, row + 1)) state_[Cell(column, row)] = kCovered;
}

void SkyCells::Refine(const Mat4& skyFromNdc, std::span<const Vec3> bodies, float reachCos) {
    up_.resize(points_.size());
    nearBody_.assign(points_.size(), 0);
    for (size_t i = 0; i < points_.size(); ++i) {
        const Vec4 far = skyFromNdc * Vec4(points_[i], 1, 1);
        // Unit length makes the dot product with a body a cosine, comparable with reachCos.
        const Vec3 direction = glm::normalize(Vec3(far) / far.w);
        up_[i] = direction.y;
        for (const Vec3& body : bodies)
            if (glm::dot(direction, body) >= reachCos) nearBody_[i] = 1;
    }
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            uint8_t& state = state_[Cell(column, row)];
            if (state == kCovered) continue;
            const std::array<uint32_t, 4> corners{Point(column, row), Point(column + 1, row), Point(column, row + 1), Point(column + 1, row + 1)};
            float low = up_[corners[0]], high = low;
            bool nearBody = false;
            for (uint32_t p : corners) {
                low = std::min(low, up_[p]);
                high = std::max(high, up_[p]);
                nearBody = nearBody || nearBody_[p] != 0;
            }
            // Corner heights of -0.02 and 0.03 straddle the horizon and make the cell fine; 0.01
            // and 0.03 do not.
            if (nearBody || (low <= 0 && high >= 0)) state = kFine;
        }
}

size_t SkyCells::Triangles(std::vector<uint32_t>& out) const {
    out.clear();
    size_t smooth = 0;
    // Two passes over the grid put the smooth indices first, so the returned count is where the
    // fine ones begin.
    for (uint8_t wanted : {kSky, kFine}) {
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column) {
                if (state_[Cell(column, row)] != wanted) continue;
                // Both triangles share the diagonal from a to c and run counter-clockwise with y
                // up.
                const uint32_t a = Point(column, row), b = Point(column + 1, row), c = Point(column + 1, row + 1), d = Point(column, row + 1);
                out.insert(out.end(), {a, b, c, a, c, d});
            }
        if (wanted == kSky) smooth = out.size();
    }
    return smooth;
}

} // namespace rc
