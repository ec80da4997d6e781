# The open city, started straight in its scene.
function(ts_city_script_test name script data_dir)
  add_test(NAME e2e_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 4000 --scene City
            --data-dir ${data_dir} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()

ts_city_script_test(city_engine city_engine.script ${data}/city_engine)
ts_city_script_test(city_harbour city_harbour.script ${data}/city_harbour)
ts_city_script_test(city_quay_sink city_quay_sink.script ${data}/city_quay_sink)
ts_city_script_test(city_trailer city_trailer.script ${data}/city_trailer)
ts_city_script_test(city_airfield city_airfield.script ${data}/city_airfield)
ts_city_script_test(city_dock city_dock.script ${data}/city_dock)
ts_city_script_test(city_job city_job.script ${data}/city_job)
ts_city_script_test(city_views city_views.script ${data}/city_views)
# Seventy seconds of city: its own frame budget.
add_test(NAME e2e_city_fortune
  COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 6000 --scene City
          --data-dir ${data}/city_fortune --script ${CMAKE_CURRENT_SOURCE_DIR}/city_fortune.script)
set_tests_properties(e2e_city_fortune PROPERTIES FIXTURES_REQUIRED e2e_data)
ts_city_script_test(city_arrivals city_arrivals.script ${data}/city_arrivals)
ts_city_script_test(city_pause_menu city_pause_menu.script ${data}/city_pause_menu)
