# The parking levels, started straight in the parking scene; long enough for a level's clock to run out.
function(ts_parking_script_test name script data_dir)
  add_test(NAME e2e_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 6000 --scene Parking
            --data-dir ${data_dir} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()

ts_parking_script_test(parking_pass parking_pass.script ${data}/parking_pass)
ts_parking_script_test(parking_timeout parking_timeout.script ${data}/parking_timeout)
ts_parking_script_test(parking_shop parking_shop.script ${data}/parking_shop)
ts_parking_script_test(parking_crash parking_crash.script ${data}/parking_crash)
ts_parking_script_test(parking_drive parking_drive.script ${data}/parking_drive)
# The stored control scheme: 0 the steering wheel, 1 the arrow buttons, 3 tilt steering.
foreach(scheme 0 1 3)
  ts_parking_script_test(parking_control_${scheme} parking_control_${scheme}.script ${data}/parking_control_${scheme})
endforeach()
