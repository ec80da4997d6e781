list(APPEND TS_SCENE_SOURCES city/drive_car.cpp)
list(APPEND TS_SCENE_DEPS ts_kit_drive)
