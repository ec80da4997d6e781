# The crash sound shakes the chase camera (ts_cameras), which itself follows the car (ts_vehicles):
# a target of its own keeps the folders' links one way.
ts_library(ts_vehicles_crash
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crash_sound.cpp
  DEPS ts_vehicles ts_cameras ts_audio ts_physics)
