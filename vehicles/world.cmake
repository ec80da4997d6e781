# The vehicles of the open world besides the player's car: boats and the ferry, the trailer job,
# the placed-vehicle spawner and the plane.
ts_library(ts_vehicles_world
  SOURCES trigger_animator.cpp boat_camera_orbit.cpp boat.cpp water_float.cpp boat_changer.cpp
          boat_controls.cpp boat_mobile_controller.cpp boat_input.cpp boat_placeholder.cpp
          enable_boat.cpp ferry_issue.cpp feri_activator.cpp trailer.cpp
          trailer_camera.cpp trailer_hitch.cpp trailer_delivery_point.cpp car_s_pawner.cpp plane_activator.cpp
  DEPS ts_game_core ts_engine ts_physics ts_render ts_kit_joystick ts_kit_flight ts_kit_parking)
