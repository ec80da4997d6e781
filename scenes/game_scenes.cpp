#include "scenes/game_scenes.h"

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "core/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/ui/notice_board.h"
#include "scenes/city/city_scene.h"
#include "scenes/driving/game_content.h"
#include "scenes/garage_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/parking/parking_scene.h"
#include "scenes/presentation_scene.h"
#include "scenes/school/school_scene.h"
#include "scenes/track/track_scene.h"

namespace ts {

void RegisterGameScenes(Engine& engine) {
    // Save problems are shown in every scene.
    engine.System<NoticeBoard>();
    // Generated pictures are kept beside the save, where this player's game may write.
    if (!engine.dataDirectory().empty()) {
        UsePictureCache(engine.resources(), engine.dataDirectory() / "Cache");
        UseSoundCache(engine, engine.dataDirectory() / "Cache");
    }
    // The car tables are read and checked against the car models once, here, so a table that does
    // not fit the models is reported when the game starts rather than when a car is first built.
    GameContent(engine);
    engine.scenes().Register({kMenuScene, BuildMenuScene});
    engine.scenes().Register({kGarageScene, BuildGarageScene, GarageScenePreparation(engine)});
    RegisterTrackScenes(engine);
    RegisterPresentationScene(engine);
    RegisterSchoolScene(engine);
    RegisterCityScene(engine);
    RegisterParkingScene(engine);
}

}  // namespace ts
