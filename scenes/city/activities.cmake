list(APPEND TS_SCENE_SOURCES city/city_activities.cpp)
list(APPEND TS_SCENE_DEPS ts_activities ts_kit_notify ts_assets_meshes)
