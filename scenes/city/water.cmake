list(APPEND TS_SCENE_SOURCES city/water_area.cpp city/player_hookup.cpp)
list(APPEND TS_SCENE_DEPS ts_vehicles_world ts_kit_joystick ts_kit_flight ts_kit_notify ts_kit_parking
     ts_assets_meshes)
list(APPEND TS_SCENE_SOURCES city/boat_dock.cpp)
list(APPEND TS_SCENE_DEPS ts_kit_character ts_settings)
