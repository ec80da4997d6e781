ts_test(vehicles_world_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/boat_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ferry_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/trailer_test.cpp ${CMAKE_CURRENT_LIST_DIR}/plane_activator_test.cpp
  DEPS ts_vehicles_world)
ts_test(water_area_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/water_area_test.cpp DEPS ts_scenes)
