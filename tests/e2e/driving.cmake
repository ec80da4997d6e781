# Driving: the race start's countdown, the pause menu's hold, and the way back onto the road.
ts_script_test(race_countdown race_countdown.script ${data}/countdown)
ts_script_test(race_pause race_pause.script ${data}/pause)
ts_script_test(race_recovery race_recovery.script ${data}/recovery)
ts_script_test(race_gamepad race_gamepad.script ${data}/gamepad_race)
set_tests_properties(e2e_race_countdown e2e_race_pause e2e_race_recovery e2e_race_gamepad PROPERTIES FIXTURES_REQUIRED e2e_data)

# The player's controls: changed on the Controls page, kept across a restart, restored.
ts_script_test(controls_rebind controls_rebind.script ${data}/controls)
ts_script_test(controls_drive controls_drive.script ${data}/controls)
set_tests_properties(e2e_controls_rebind PROPERTIES FIXTURES_REQUIRED e2e_data FIXTURES_SETUP e2e_controls)
set_tests_properties(e2e_controls_drive PROPERTIES FIXTURES_REQUIRED "e2e_data;e2e_controls"
                     DEPENDS e2e_controls_rebind)
