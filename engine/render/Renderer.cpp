#include "engine/render/Renderer.h"

#include "engine/camera/Camera.h"

namespace rc {

void Renderer::Render(Engine& engine) {
    const Camera* camera = Camera::main(engine);
    list_.Build(engine, camera);
    Draw(engine, camera, list_);
    last_ = list_.stats();
    ++frames_;
    totalDrawCalls_ += last_.drawCalls;
}

} // namespace rc
