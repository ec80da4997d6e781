list(APPEND TS_SCENE_SOURCES parking/parking_levels.cpp parking/parking_car.cpp parking/parking_hud.cpp
     parking/parking_screens.cpp parking/parking_scene.cpp)
list(APPEND TS_SCENE_DEPS ts_kit_parking ts_vehicles_parking)
