# The livery painter and its canvas, a target of their own beside the paint screen they share files with.
ts_library(ts_tuning_livery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/livery_canvas.cpp ${CMAKE_CURRENT_LIST_DIR}/texture_painter.cpp
  DEPS ts_tuning_paint ts_game_core ts_ui ts_render)
