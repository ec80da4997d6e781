# The city's traffic: cars that drive loops of waypoints on kinematic bodies.
ts_library(ts_vehicles_traffic
  SOURCES traffic_car.cpp
  DEPS ts_engine ts_physics)
