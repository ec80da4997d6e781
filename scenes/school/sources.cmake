list(APPEND TS_SCENE_SOURCES school/school_scene.cpp)
list(APPEND TS_SCENE_DEPS ts_activities ts_kit_notify ts_assets_meshes)
