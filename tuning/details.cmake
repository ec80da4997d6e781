# The suspension screen, a target of its own beside the other tuning screens.
ts_library(ts_tuning_details
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/details_tuning1.cpp
  DEPS ts_game_core ts_ui ts_audio)
