#pragma once
#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"

namespace rc {

class Camera;

// Draws the active objects through Camera::main each frame (in the Render hook, after
// LateUpdate). Subclasses say how: on a GPU, or by counting.
class Renderer : public EngineSystem {
public:
    void Render(Engine& engine) final;

    const DrawList& drawList() const { return list_; }
    const RenderStats& lastFrame() const { return last_; }
    int64_t framesDrawn() const { return frames_; }
    int64_t totalDrawCalls() const { return totalDrawCalls_; }

protected:
    virtual void Draw(Engine& engine, const Camera* camera, const DrawList& list) = 0;
    // The view's width over its height, so the list leaves out what lies outside it; 0 (a
    // renderer without a view of its own) keeps everything.
    virtual float ViewAspect() const { return 0; }
    // Called from Draw by a renderer that draws the UI: its draw calls this frame.
    void ReportUiDrawCalls(int calls) { uiDrawCalls_ = calls; }
    // Called from Draw for draw calls beyond one a batch (a batch drawn in parts).
    void AddDrawCalls(int calls) { extraDrawCalls_ += calls; }

private:
    DrawList list_;
    RenderStats last_;
    int64_t frames_ = 0;
    int64_t totalDrawCalls_ = 0;
    int uiDrawCalls_ = -1;  // this frame's, as reported; -1: not reported
    int extraDrawCalls_ = 0;
};

} // namespace rc
