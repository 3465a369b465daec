/*
 * Fills one type registry with the scenery behaviours by passing it to each class's static
 * Register function in turn. The type's name, fields and checks stay with its class, as in
 * Rotatefan or TurntableBall, so this code needs only the headers and the calls. It keeps no state
 * of its own; the registry is borrowed by reference for the length of the call.
 */
#include "game/scenery/SceneryTypes.h"

#include "game/scenery/AbaDaba.h"
#include "game/scenery/CannonAnimationController.h"
#include "game/scenery/CloudsMovement.h"
#include "game/scenery/DayNightModes.h"
#include "game/scenery/HurdlesAnimation.h"
#include "game/scenery/LookAt.h"
#include "game/scenery/Projectile.h"
#include "game/scenery/ProjectileLauncher.h"
#include "game/scenery/PropAnim.h"
#include "game/scenery/RotateOnSwipe.h"
#include "game/scenery/RenderPipelineSettings.h"
#include "game/scenery/Rotatefan.h"
#include "game/scenery/TurntableBall.h"
#include "game/scenery/billboard_.h"
#include "game/scenery/duckSpriteMovement.h"
#include "game/scenery/flag_particle_destroy.h"
#include "game/scenery/gameplayDayNightModes.h"
#include "game/scenery/ghostMovement.h"
#include "game/scenery/menuRotationScript.h"

namespace game {

// A new scenery behaviour needs its header above and a call here, since a Register function that
// nobody calls adds nothing to the registry.
void RegisterSceneryTypes(rc::TypeRegistry& types) {
    PropAnim::Register(types);
    HurdlesAnimation::Register(types);
    CannonAnimationController::Register(types);
    Projectile::Register(types);
    ProjectileLauncher::Register(types);
    duckSpriteMovement::Register(types);
    ghostMovement::Register(types);
    CloudsMovement::Register(types);
    billboard_::Register(types);
    Rotatefan::Register(types);
    LookAt::Register(types);
    flag_particle_destroy::Register(types);
    AbaDaba::Register(types);
    RotateOnSwipe::Register(types);
    menuRotationScript::Register(types);
    TurntableBall::Register(types);
    DayNightModes::Register(types);
    gameplayDayNightModes::Register(types);
    RenderPipelineSettings::Register(types);
}

} // namespace game
