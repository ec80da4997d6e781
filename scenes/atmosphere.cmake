list(APPEND TS_SCENE_SOURCES music_panel.cpp presentation_scene.cpp track/track_atmosphere.cpp track/track_snow.cpp)
list(APPEND TS_SCENE_DEPS ts_world ts_presentation)
list(APPEND TS_SCENE_SOURCES rain_setup.cpp)
