#pragma once

namespace rc {

// Where a label's lines sit in its rectangle. Content gives the number.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left / bottom, 0.5 centre, 1 right / top: the fraction of the free space before the text.
inline float AlignX(TextAlignment a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AlignY(TextAlignment a) { return 1 - static_cast<int>(a) / 3 * 0.5f; }

} // namespace rc
