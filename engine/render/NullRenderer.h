#pragma once
#include "engine/render/Renderer.h"

namespace rc {

// The headless renderer: it gathers and batches a frame exactly like the GPU one and only
// counts what would be drawn (lastFrame(), totalDrawCalls()).
class NullRenderer : public Renderer {
protected:
    void Draw(Engine&, const Camera*, const DrawList&) override {}
};

} // namespace rc
