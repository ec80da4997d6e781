# The city's harbour, trailer job and airfield, run straight in the city. They are registered once
# the city builds those areas.
file(READ ${PROJECT_SOURCE_DIR}/scenes/city/city_scene.cpp ts_city_source)
function(ts_city_script_test name script data_dir)
  add_test(NAME e2e_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 3000 --scene City
            --data-dir ${data_dir} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()
foreach(area Harbour TrailerJob Airfield)
  string(FIND "${ts_city_source}" "Build${area}(" found)
  if(NOT found EQUAL -1)
    string(TOLOWER ${area} lower)
    if(area STREQUAL "TrailerJob")
      set(lower trailer)
    endif()
    ts_city_script_test(city_${lower} city_${lower}.script ${data}/city_${lower})
  endif()
endforeach()
