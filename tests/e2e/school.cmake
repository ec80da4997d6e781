# The driving school and the cheat console, started straight in the school's scene.
function(ts_school_script_test name script data_dir)
  add_test(NAME e2e_${name}
    COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 3000 --scene DrivingSchool
            --data-dir ${data_dir} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED e2e_data)
endfunction()

ts_school_script_test(school_licence school_licence.script ${data}/school_licence)
ts_school_script_test(school_money_pickup school_money_pickup.script ${data}/school_money)
ts_school_script_test(cheat_money cheat_money.script ${data}/cheat_money)
ts_school_script_test(cheat_erase cheat_erase.script ${data}/cheat_erase)
