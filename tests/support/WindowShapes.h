#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MathTypes.h"

namespace rc::test {

// Window shapes a layout must hold at: the phone, a small phone, and the wider ones a desktop
// window takes (landscape, square, a tall tablet), where the canvases fit the height.
struct WindowShape {
    const char* name;
    Vec2 screen;
};

inline const WindowShape kWindowShapes[] = {
    {"Phone540x960", {540, 960}},   {"Landscape900x600", {900, 600}}, {"Square1000x1000", {1000, 1000}},
    {"Tall800x1000", {800, 1000}}, {"Small360x640", {360, 640}},
};

inline std::string WindowShapeName(const ::testing::TestParamInfo<WindowShape>& info) { return info.param.name; }

} // namespace rc::test
