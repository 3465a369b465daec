/*
 * Builds each frame's draw list, passes it to the subclass's Draw, then corrects the statistics.
 */
#include "engine/render/Renderer.h"

#include "engine/camera/Camera.h"

namespace rc {

void Renderer::Render(Engine& engine) {
    const Camera* camera = Camera::main(engine);
    list_.Build(engine, camera, ViewAspect());
    uiDrawCalls_ = -1;
    extraDrawCalls_ = 0;
    Draw(engine, camera, list_);
    last_ = list_.stats();
    last_.drawCalls += extraDrawCalls_;
    if (uiDrawCalls_ >= 0) {
        // With drawCalls 10, uiDrawCalls 2 and 5 reported, the total becomes 13.
        last_.drawCalls += uiDrawCalls_ - last_.uiDrawCalls;
        last_.uiDrawCalls = uiDrawCalls_;
    }
    ++frames_;
    totalDrawCalls_ += last_.drawCalls;
}

} // namespace rc
