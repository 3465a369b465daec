#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rc {

// The 3D view cut into square cells, for drawing the sky (which lies behind everything) only
// where it can show, and cheaply where its colour is smooth.
// - A cell wholly inside the screen outline of an opaque convex body (a box, a ramp) is hidden
//   whatever lies behind it: the sky skips it. A software rasteriser would otherwise depth-test
//   every pixel of the track only to draw none.
// - The sky's colour changes slowly across most cells, so there it is worked out at the cells'
//   corners and blended between them. Cells on the horizon (where the gradient bends sharply)
//   and near the sun's or the moon's disc and glow are "fine": worked out at every pixel.
class SkyCells {
public:
    // The grid for a view of this many pixels. About 30 rows whatever the size, so a cell spans
    // the same angle of the view (two degrees at a 60 degree lens) on every screen.
    void Fit(int width, int height);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cellPixels() const { return cell_; }
    // The grid's points in normalised device coordinates, a row at a time from the bottom:
    // (columns + 1) * (rows + 1) of them, the last row and column at the view's edge.
    std::span<const Vec2> points() const { return points_; }

    // Starts a frame: every cell shows sky, none fine.
    void Clear();
    // Hides the cells wholly inside the screen outline of the convex body with these corners
    // (at most 8), which toClip takes to clip space. A body that reaches behind the eye or past
    // the far plane hides none: part of it is clipped away.
    void Cover(std::span<const Vec3> corners, const Mat4& toClip);
    // skyFromNdc takes a point on the far plane (x, y in -1..1, z and w 1) to a direction from
    // the eye (any length). Marks fine the cells that cross the horizon and those with a corner
    // within `reachCos` (a cosine) of any of `bodies` (unit directions towards the sun, the moon).
    void Refine(const Mat4& skyFromNdc, std::span<const Vec3> bodies, float reachCos);

    // Triangles (indices into points()) for the cells that show sky, in place of what `out`
    // held: the smooth cells' first, then the fine ones'. Returns how many indices are smooth.
    size_t Triangles(std::vector<uint32_t>& out) const;
    bool covered(int column, int row) const { return state_[Cell(column, row)] == kCovered; }
    bool fine(int column, int row) const { return state_[Cell(column, row)] == kFine; }

private:
    static constexpr uint8_t kSky = 0, kCovered = 1, kFine = 2;
    size_t Cell(int column, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column); }
    uint32_t Point(int column, int row) const { return static_cast<uint32_t>(row * (columns_ + 1) + column); }
    // The grid point's position in pixels from the view's lower left corner.
    Vec2 Pixel(int column, int row) const;

    int width_ = 0, height_ = 0, cell_ = 1, columns_ = 0, rows_ = 0;
    std::vector<Vec2> points_;
    std::vector<uint8_t> state_;
    std::vector<uint8_t> inside_;  // Cover's scratch: which grid points lie inside the outline
    std::vector<float> up_;         // Refine's scratch: each grid point's direction, y over length
    std::vector<uint8_t> nearBody_; // Refine's scratch: the grid point lies near the sun or the moon
};

} // namespace rc
