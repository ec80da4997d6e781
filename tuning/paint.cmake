# The paint screen and the neon restarter, a target of their own beside the other tuning screens.
ts_library(ts_tuning_paint
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/paint_helpers.cpp ${CMAKE_CURRENT_LIST_DIR}/change_color.cpp
          ${CMAKE_CURRENT_LIST_DIR}/neon.cpp
          ${CMAKE_CURRENT_LIST_DIR}/color_picker.cpp
  DEPS ts_game_core ts_ui ts_audio ts_render)
