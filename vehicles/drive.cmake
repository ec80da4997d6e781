# The drive kit's car set-up: a library of its own so ts_vehicles stays free of the kit.
ts_library(ts_vehicles_drive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_setup.cpp ${CMAKE_CURRENT_LIST_DIR}/gear_and_control.cpp
          ${CMAKE_CURRENT_LIST_DIR}/drive_stages.cpp
  DEPS ts_kit_drive ts_engine ts_game_core ts_car_figures)
