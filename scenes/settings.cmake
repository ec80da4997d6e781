list(APPEND TS_SCENE_SOURCES menu_options.cpp track/track_settings.cpp graphics_panel.cpp pointer_setup.cpp)
list(APPEND TS_SCENE_DEPS ts_settings ts_kit_graphics_menu)
