#pragma once
#include "engine/render/Renderer.h"

namespace rc {

// The headless renderer: it gathers and batches a frame exactly like the GPU one and only
// counts what would be drawn (lastFrame(), totalDrawCalls()). Given a view's aspect (width
// over height) it also leaves out what lies outside the view, as the GPU one does; without,
// it keeps everything.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(float viewAspect = 0) : viewAspect_(viewAspect) {}

protected:
    void Draw(Engine&, const Camera*, const DrawList&) override {}
    float ViewAspect() const override { return viewAspect_; }

private:
    float viewAspect_;
};

} // namespace rc
