#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rc {

// The root of a UI tree: covers the whole screen and scales reference pixels to it. The UI
// under it is laid out in reference pixels; the canvas scale turns them into screen pixels.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};  // = 1080x1920  // the screen the UI is designed for
    float matchWidthOrHeight = 0;           // = 0          // 0: scale by width, 1: by height, between: a blend
    int32_t sortingOrder = 0;               // = 0          // higher canvases draw over and take touches first
    // The whole reference resolution always fits: scaled by the smaller of the two ratios (the
    // width on screens taller than the reference, the height on wider ones, a landscape window
    // say), the spare room widening the layout instead of squeezing it. Wins over the match.
    bool expand = false;                    // = false

    // Screen pixels per reference pixel. The blend is geometric, so a screen twice as wide and
    // half as high scales by 1 at 0.5.
    float ScaleFor(Vec2 screenPixels) const;

    static void Register(class TypeRegistry& types);

protected:
    void OnAttached() override;
    void OnDetached() override;
};

} // namespace rc
