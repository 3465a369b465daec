/*
 * Plays a folder of PNG files as a sprite animation and moves the object sideways while the
 * animation runs. Start loads the sheet and begins the first pass, at once or through a delayed
 * Play; Update steps the frames until the sheet ends, then switches itself off and schedules
 * loopFrame, which reloads the sheet and switches it on again. The flag playing_ gates both the
 * frames and the movement, so the object also rests between passes.
 */
#include "game/scenery/duckSpriteMovement.h"

#include <algorithm>
#include <filesystem>

namespace game {

namespace {

// The sprite paths of the PNG files in a resource folder, in name order.
std::vector<std::string> SheetFrames(const rc::Resources& resources, const std::string& folder) {
    std::vector<std::string> frames;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception, and
    // LoadSheet then reports the missing sprites.
    for (const auto& e : std::filesystem::directory_iterator(resources.resourcesDir() / folder, ec))
        if (e.path().extension() == ".png") frames.push_back(folder + "/" + e.path().stem().string());
    // Directory order is unspecified, so the sort sets the play order. It compares text: "duck10"
    // comes before "duck2", so numbered frames need leading zeros.
    std::sort(frames.begin(), frames.end());
    return frames;
}

} // namespace

void duckSpriteMovement::Start() {
    instance = this;
    mImage = gameObject().GetComponent<rc::Image>();
    playing_ = false;
    LoadSheet();
    // The start marker is moved to the object's own place, so a wrap returns to the x where the
    // object began, not to where the marker was set.
    if (startPosition) startPosition->SetPosition(transform().position());
}

void duckSpriteMovement::LoadSheet() {
    mSprites = SheetFrames(engine().resources(), ObjName);
    if (mSprites.empty()) {
        engine().log().Error("duckSpriteMovement on '" + gameObject().name + "': no sprites in '" + ObjName + "'");
        return;
    }
    // A rate of 30 gives about 0.033 s per frame. The range set in Register keeps zero out of this
    // division for loaded fields.
    mTimePerFrame = 1.f / static_cast<float>(_FrameRate);
    // Play clears InvokePlay, so the first delay is not repeated when loopFrame loads the sheet
    // again.
    if (InvokePlay) {
        Invoke("Play", FirstPlayTime);
    } else {
        InvokePlay = false;
        playing_ = true;
    }
}

void duckSpriteMovement::Play() {
    InvokePlay = false;
    playing_ = true;
}

void duckSpriteMovement::loopFrame() {
    _Loop = true;
    LoadSheet();
}

void duckSpriteMovement::Update() {
    if (!playing_) return;
    float dt = engine().time().deltaTime;
    mElapsedTime += dt * _Speed;
    if (mElapsedTime >= mTimePerFrame) {
        // The time left over is dropped and one Update moves at most one frame on, so a long frame
        // slows the animation instead of skipping pictures.
        mElapsedTime = 0;
        ++mCurrentFrame;
        if (mCurrentFrame < static_cast<int32_t>(mSprites.size()) && mImage) mImage->sprite = mSprites[static_cast<size_t>(mCurrentFrame)];
        // With 8 sprites the last index is 7; reaching 8 ends the pass, and the picture stays on
        // the last sprite during the wait.
        if (mCurrentFrame >= static_cast<int32_t>(mSprites.size())) {
            Invoke("loopFrame", playAgainTime);
            if (_Loop) {
                mCurrentFrame = 0;
                _Loop = false;
            }
            playing_ = false;
        }
    }
    rc::Transform& t = transform();
    float step = dt * static_cast<float>(movementSpeed);
    if (move) {
        if (_moveTowardRight) t.SetPosition(rc::Vec3(t.position().x + step, t.position().y, 0));
        if (_moveTowardLeft) t.SetPosition(rc::Vec3(t.position().x - step, t.position().y, 0));
    }
    // The test is for an x at or below the far marker, so that marker belongs to the left of the
    // start. The wrap keeps the height and sets z to 0.
    if (lastPosition && startPosition && t.position().x <= lastPosition->position().x)
        t.SetPosition(rc::Vec3(startPosition->position().x, t.position().y, 0));
}

void duckSpriteMovement::Register(rc::TypeRegistry& types) {
    types.Add<duckSpriteMovement>("duckSpriteMovement")
        .Field("_Speed", &duckSpriteMovement::_Speed)
        .Field("movementSpeed", &duckSpriteMovement::movementSpeed)
        .Field("move", &duckSpriteMovement::move)
        .Field("_FrameRate", &duckSpriteMovement::_FrameRate, rc::FieldRange::Above(0))
        .Field("_Loop", &duckSpriteMovement::_Loop)
        .Field("_moveTowardRight", &duckSpriteMovement::_moveTowardRight)
        .Field("_moveTowardLeft", &duckSpriteMovement::_moveTowardLeft)
        .Field("lastPosition", &duckSpriteMovement::lastPosition)
        .Field("startPosition", &duckSpriteMovement::startPosition)
        .Field("ObjName", &duckSpriteMovement::ObjName)
        .Field("InvokePlay", &duckSpriteMovement::InvokePlay)
        .Field("playAgainTime", &duckSpriteMovement::playAgainTime)
        .Field("FirstPlayTime", &duckSpriteMovement::FirstPlayTime)
        .Op("Play", &duckSpriteMovement::Play)
        .Op("loopFrame", &duckSpriteMovement::loopFrame)
        .Check([](duckSpriteMovement& d, rc::FieldSink& sink, const std::string& path) {
            if (!d.gameObject().GetComponent<rc::Image>()) sink.Fail(path, "a duck needs an Image on its object");
            if (!d.lastPosition || !d.startPosition) sink.Fail(path, "a duck needs both markers (lastPosition, startPosition)");
        });
}

} // namespace game
