/*
 * Records the finger's state for each stage of a drag, then sends the message and runs the
 * bindings. The fields are set first, so listeners read this stage's position and delta.
 */
#include "engine/ui/DragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

void DragHandler::BeginDrag(int fingerId, Vec2 position) {
    fingerId_ = fingerId;
    position_ = position;
    delta_ = Vec2(0);
    gameObject().SendMessage("OnBeginDrag");
    // A behaviour answering the message may destroy this component, so the bindings wait on this
    // check.
    if (alive()) InvokeActions(onBeginDrag);
}

void DragHandler::Drag(Vec2 position, Vec2 delta) {
    position_ = position;
    delta_ = delta;
    gameObject().SendMessage("OnDrag");
    if (alive()) InvokeActions(onDrag);
}

void DragHandler::EndDrag(Vec2 position, Vec2 delta) {
    position_ = position;
    delta_ = delta;
    // Cleared before the message, so dragging() is already false inside OnEndDrag.
    fingerId_ = -1;
    gameObject().SendMessage("OnEndDrag");
    if (alive()) InvokeActions(onEndDrag);
}

void DragHandler::Register(TypeRegistry& types) {
    types.Add<DragHandler>("DragHandler")
        .Field("interactable", &DragHandler::interactable)
        .Field("onBeginDrag", &DragHandler::onBeginDrag)
        .Field("onDrag", &DragHandler::onDrag)
        .Field("onEndDrag", &DragHandler::onEndDrag);
    // Sent to the dragged object whether or not anything listens.
    for (const char* message : {"OnBeginDrag", "OnDrag", "OnEndDrag"}) types.DeclareMessage(message);
}

} // namespace rc
