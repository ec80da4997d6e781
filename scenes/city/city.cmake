list(APPEND TS_SCENE_SOURCES city/city_scene.cpp city/city_layout.cpp city/city_player.cpp)
list(APPEND TS_SCENE_DEPS ts_vehicles_traffic ts_vehicles_drive ts_kit_drive ts_settings)
