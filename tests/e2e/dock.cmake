# The harbour's boat dock, started straight in the city.
function(ts_dock_script_test name script data_dir)
  add_test(NAME e2e_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 4000 --scene City
            --data-dir ${data_dir} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()

ts_dock_script_test(city_dock city_dock.script ${data}/city_dock)
