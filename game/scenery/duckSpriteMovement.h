#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace game {

// A UI picture that plays a sprite sheet (the PNG files in the resource folder ObjName, in
// name order) and, while it plays, slides sideways, wrapping back to its start marker when it
// reaches the far one. After each pass it waits playAgainTime seconds and plays again.
class duckSpriteMovement : public rc::Behaviour {
public:
    static inline rc::Ref<duckSpriteMovement> instance;  // the last duck started

    float _Speed = 1;                       // = 1      animation speed factor
    int32_t movementSpeed = 10;             // = 10     world units per second sideways
    bool move = false;                      // = false  sideways movement on
    int32_t _FrameRate = 30;                // = 30     sprite frames per second at speed 1
    bool _Loop = false;                     // = false  restart from the first frame at the next end
    bool _moveTowardRight = false;          // = false
    bool _moveTowardLeft = false;           // = false
    rc::Ref<rc::Transform> lastPosition;    // = none   far marker: reaching its x wraps
    rc::Ref<rc::Transform> startPosition;   // = none   where a wrap puts it back
    std::string ObjName;                    // = ""     resource folder of the sheet
    rc::Ref<rc::Image> mImage;              // the image on this object, at start
    std::vector<std::string> mSprites;      // the frames' sprite paths
    float mTimePerFrame = 0;
    float mElapsedTime = 0;
    int32_t mCurrentFrame = 0;
    bool InvokePlay = false;                // = false  delay the first play by FirstPlayTime
    float playAgainTime = 0;                // = 0      s between plays
    float FirstPlayTime = 0;                // = 0      s before the first play

    void Start() override;
    void Update() override;
    void OnDestroy() override {
        if (instance.get() == this) instance = nullptr;
    }
    void Play();
    void loopFrame();
    bool playing() const { return playing_; }

    static void Register(rc::TypeRegistry& types);

private:
    void LoadSheet();
    bool playing_ = false;  // the frame step's own switch
};

} // namespace game
