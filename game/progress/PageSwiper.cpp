/*
 * Slides a row of pages sideways under a drag, then glides it to a neighbouring page or back to
 * where it rested. Pointer positions are in screen pixels and the row's position in canvas units,
 * so distances are divided by the canvas scale. panelLocation holds the current page's resting
 * place, from which drags are measured and at which glides end. Start has to run first, because it
 * works out the first page's place that later resting places are computed from.
 */
#include "game/progress/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/UiSystem.h"

namespace game {

void PageSwiper::Start() {
    panelLocation = Container().localPosition();
    pageWidth_ = PageWidth();
    // The row starts out resting on currentPage, so page 1's place is worked back from it: at x =
    // 0 on page 3 with a width of 1080 it is 2160, and RestingPlace returns 2160 - 2 * 1080 = 0.
    firstPage_ = panelLocation + rc::Vec3(static_cast<float>(currentPage - 1) * pageWidth_, 0, 0);
    showPanelDots();
    ShowArrows();
}

void PageSwiper::ShowArrows() {
    auto pressable = [](const rc::Ref<rc::GameObject>& arrow, bool on) {
        if (auto* button = arrow ? arrow->GetComponent<rc::Button>() : nullptr) button->interactable = on;
    };
    pressable(previousButton, currentPage > 1);
    pressable(nextButton, currentPage < totalPages);
}

// A new screen size or canvas scale changes the page width. The row then jumps to its recomputed
// resting place, and a glide towards the old one is stopped so it cannot pull the row back.
void PageSwiper::Update() {
    const float width = PageWidth();
    if (width == pageWidth_) return;
    pageWidth_ = width;
    panelLocation = RestingPlace();
    if (dragging_) return;  // the drag goes on from the new resting place
    StopCoroutine(glide_);
    Container().SetLocalPosition(panelLocation);
}

rc::Vec3 PageSwiper::RestingPlace() const { return firstPage_ - rc::Vec3(static_cast<float>(currentPage - 1) * pageWidth_, 0, 0); }

// A 1440-pixel screen at a canvas scale of 2 gives pages 720 units wide.
float PageSwiper::PageWidth() const { return ScreenWidthPixels() / PixelsPerUnit(); }

rc::Transform& PageSwiper::Container() { return pageContainer ? *pageContainer : transform(); }

float PageSwiper::ScreenWidthPixels() const {
    auto* ui = engine().Service<rc::UiSystem>();
    return ui ? ui->screenSize().x : 1080.f;
}

float PageSwiper::PixelsPerUnit() const {
    auto* ui = engine().Service<rc::UiSystem>();
    auto* canvas = gameObject().GetComponentInParent<rc::Canvas>();
    return ui && canvas ? canvas->ScaleFor(ui->screenSize()) : 1.f;
}

void PageSwiper::OnBeginDrag() {
    // A finger that takes hold of the row stops the glide still running, so the row follows
    // the finger alone.
    StopCoroutine(glide_);
    dragging_ = true;
    if (auto* drag = gameObject().GetComponent<rc::DragHandler>()) pressX_ = drag->pointerPosition().x;
}

void PageSwiper::OnDrag() {
    if (auto* drag = gameObject().GetComponent<rc::DragHandler>()) DragTo(pressX_, drag->pointerPosition().x);
}

void PageSwiper::OnEndDrag() {
    dragging_ = false;
    if (auto* drag = gameObject().GetComponent<rc::DragHandler>()) DragEnded(pressX_, drag->pointerPosition().x);
}

// Measured from the resting place, not from the row's present position, so repeated calls do not
// add up. At scale 2, a press at 800 and a pointer at 600 put the row 100 units to the left.
void PageSwiper::DragTo(float pressX, float pointerX) {
    float moved = (pressX - pointerX) / PixelsPerUnit();
    Container().SetLocalPosition({panelLocation.x - moved, panelLocation.y, panelLocation.z});
}

void PageSwiper::DragEnded(float pressX, float pointerX) {
    const float width = ScreenWidthPixels();
    // A fraction of the screen width, so the threshold works alike on all screens: from 900 to 600
    // on a 1000-pixel screen gives 0.3, which turns forward if percentThreshold is 0.3 or less.
    const float percentage = width > 0 ? (pressX - pointerX) / width : 0.f;  // > 0: the finger moved left
    if (std::abs(percentage) >= percentThreshold) Turn(percentage > 0 ? 1 : -1);
    else glide_ = StartCoroutine(SmoothMove(Container().localPosition(), panelLocation, easing));
}

// A turn past the first or last page leaves currentPage alone, so the row just glides back to the
// same resting place.
void PageSwiper::Turn(int direction) {
    const rc::Vec3 from = Container().localPosition();
    if (direction > 0 && currentPage < totalPages) ++currentPage;
    else if (direction < 0 && currentPage > 1) --currentPage;
    const rc::Vec3 target = RestingPlace();
    StopCoroutine(glide_);
    glide_ = StartCoroutine(SmoothMove(from, target, easing));
    // Set at once, ahead of the glide, so a drag or resize that interrupts it already works from
    // the new page.
    panelLocation = target;
    showPanelDots();
    ShowArrows();
}

void PageSwiper::NextPage() { Turn(1); }

void PageSwiper::PreviousPage() { Turn(-1); }

void PageSwiper::showPanelDots() {
    for (auto& dot : sliderPanelDots)
        if (dot) dot->SetActive(false);
    // Pages count from 1 and dots from 0; a page without a dot leaves them all off.
    const int index = currentPage - 1;
    if (index >= 0 && index < static_cast<int>(sliderPanelDots.size()) && sliderPanelDots[index]) sliderPanelDots[index]->SetActive(true);
}

// Smoothstep: slow at both ends, with 0.25 giving about 0.156 and 0.5 giving 0.5. The clamp keeps
// a late frame from overshooting.
float PageSwiper::Ease(float t) {
    const float e = std::clamp(t, 0.f, 1.f);
    return 3 * e * e - 2 * e * e * e;
}

rc::Routine PageSwiper::SmoothMove(rc::Vec3 startpos, rc::Vec3 endpos, float seconds) {
    rc::Ref<rc::Transform> moved(&Container());
    float t = 0;
    // The step that takes t past 1 still places the row, exactly on endpos thanks to the clamp in
    // Ease, and then the loop ends.
    while (t <= 1) {
        // No duration (or a nonsense one) lands at once instead of dividing by zero.
        t = seconds > 0 && std::isfinite(seconds) ? t + engine().time().deltaTime / seconds : 2.f;
        // Checked after each wait, as the container may be destroyed while the glide runs.
        if (!moved) co_return;
        moved->SetLocalPosition(startpos + (endpos - startpos) * Ease(t));
        co_await rc::NextFrame{};
    }
}

void PageSwiper::Register(rc::TypeRegistry& types) {
    types.Add<PageSwiper>("PageSwiper")
        .Field("percentThreshold", &PageSwiper::percentThreshold, rc::FieldRange::Between(0, 1))
        .Field("easing", &PageSwiper::easing, rc::FieldRange::AtLeast(0))
        .Field("totalPages", &PageSwiper::totalPages, rc::FieldRange::AtLeast(1))
        .Field("currentPage", &PageSwiper::currentPage, rc::FieldRange::AtLeast(1))
        .Field("sliderPanelDots", &PageSwiper::sliderPanelDots)
        .Field("pageContainer", &PageSwiper::pageContainer)
        .Field("previousButton", &PageSwiper::previousButton)
        .Field("nextButton", &PageSwiper::nextButton)
        .Op("OnBeginDrag", &PageSwiper::OnBeginDrag)
        .Op("OnDrag", &PageSwiper::OnDrag)
        .Op("OnEndDrag", &PageSwiper::OnEndDrag)
        .Op("showPanelDots", &PageSwiper::showPanelDots)
        .Op("NextPage", &PageSwiper::NextPage)
        .Op("PreviousPage", &PageSwiper::PreviousPage);
}

} // namespace game
