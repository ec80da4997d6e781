# Driving: the race start's countdown, the pause menu's hold, and the way back onto the road.
ts_script_test(race_countdown race_countdown.script ${data}/countdown)
ts_script_test(race_pause race_pause.script ${data}/pause)
ts_script_test(race_recovery race_recovery.script ${data}/recovery)
set_tests_properties(e2e_race_countdown e2e_race_pause e2e_race_recovery PROPERTIES FIXTURES_REQUIRED e2e_data)
