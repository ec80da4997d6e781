# Every way out of every driving scene, many round trips in one run: leaving frees a whole world of
# bodies while frames keep coming (the sanitizer build runs these too).
function(ts_round_trip_test name first_scene)
  add_test(NAME e2e_round_trip_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 200000 --scene ${first_scene}
            --data-dir ${data}/round_trip_${name} --script ${CMAKE_CURRENT_SOURCE_DIR}/round_trip_${name}.script)
  set_tests_properties(e2e_round_trip_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()

ts_round_trip_test(race_pause_garage Garage)
ts_round_trip_test(race_restart Track1)
ts_round_trip_test(race_finish Garage)
ts_round_trip_test(city Garage)
ts_round_trip_test(school Garage)
ts_round_trip_test(parking Garage)
