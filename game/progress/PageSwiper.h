#pragma once
#include <vector>

#include "engine/core/Core.h"

namespace game {

// Pages a row of pages sideways by a horizontal drag: the pages follow the finger, a drag over
// percentThreshold of the screen width turns the page, and the row glides to its resting place.
// It sits on the swipe area, an object with a DragHandler that stays put; `pageContainer` is
// the row that moves (the swipe area itself when unset).
class PageSwiper : public rc::Behaviour {
public:
    rc::Vec3 panelLocation{0};                        // = the container's position at start  resting place of the current page
    float percentThreshold = 0.2f;                    // = 0.2   fraction of the screen width a drag must cover to turn the page
    float easing = 0.5f;                              // = 0.5   seconds of the glide to the resting place
    int totalPages = 1;                               // = 1     number of pages
    int currentPage = 1;                              // = 1     current page, counted from 1
    std::vector<rc::Ref<rc::GameObject>> sliderPanelDots;  // one dot per page, in page order
    rc::Ref<rc::Transform> pageContainer;             // = none  the row of pages that moves; none: this object
    // The arrow controls, shown not pressable (their Button's disabled look) on the first and
    // the last page, where they would turn nothing.
    rc::Ref<rc::GameObject> previousButton;           // = none
    rc::Ref<rc::GameObject> nextButton;               // = none

    void Start() override;
    // A window that changes shape moves the pages a screen width apart (see the layout): the
    // row follows, so the current page stays in the middle.
    void Update() override;
    // Sent by the DragHandler on this object.
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

    // The drag itself, in screen pixels, for the handlers above (and tests).
    void DragTo(float pressX, float pointerX);
    void DragEnded(float pressX, float pointerX);
    void showPanelDots();
    // The arrow controls: a page turn as a long swipe would make one (none past either end).
    void NextPage();
    void PreviousPage();
    rc::Routine SmoothMove(rc::Vec3 startpos, rc::Vec3 endpos, float seconds);

    // 3e^2 - 2e^3 of e clamped to 0..1: the glide's easing.
    static float Ease(float t);

    static void Register(rc::TypeRegistry& types);

private:
    rc::Transform& Container();
    float ScreenWidthPixels() const;
    float PixelsPerUnit() const;  // screen pixels per unit of the container's position
    float PageWidth() const;      // in units of the container's position
    rc::Vec3 RestingPlace() const;  // of the current page
    // Turns one page the way a finger moving left (+1) or right (-1) does, if there is one, and
    // glides to the resting place.
    void Turn(int direction);
    void ShowArrows();
    float pressX_ = 0;
    bool dragging_ = false;
    rc::Vec3 firstPage_{0};  // the first page's resting place
    float pageWidth_ = 0;    // the width the resting places were worked out for
    rc::RoutineId glide_ = 0;  // the last glide started
};

} // namespace game
