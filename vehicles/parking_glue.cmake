# The driving glue that talks to the car-parking kit (its controller, steering wheel, horn and
# camera switcher), apart from ts_vehicles so that library stays free of the kit.
ts_library(ts_vehicles_parking
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_system.cpp ${CMAKE_CURRENT_LIST_DIR}/car_controller.cpp
          ${CMAKE_CURRENT_LIST_DIR}/horn.cpp ${CMAKE_CURRENT_LIST_DIR}/lauge_script.cpp
          ${CMAKE_CURRENT_LIST_DIR}/controll_selection.cpp
  DEPS ts_kit_parking ts_vehicles_world ts_game_core ts_engine ts_audio ts_ui)
