list(APPEND TS_SCENE_SOURCES menu_options.cpp track/track_settings.cpp)
list(APPEND TS_SCENE_DEPS ts_settings)
