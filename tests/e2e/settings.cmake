ts_script_test(settings_keep_write settings_keep_write.script ${data}/settings_keep)
ts_script_test(settings_keep_read settings_keep_read.script ${data}/settings_keep)
ts_script_test(settings_quality_wrap settings_quality_wrap.script ${data}/settings_wrap)
set_tests_properties(e2e_settings_keep_write PROPERTIES FIXTURES_REQUIRED e2e_data FIXTURES_SETUP e2e_settings_keep)
set_tests_properties(e2e_settings_keep_read PROPERTIES FIXTURES_REQUIRED "e2e_data;e2e_settings_keep"
                     DEPENDS e2e_settings_keep_write)
set_tests_properties(e2e_settings_quality_wrap PROPERTIES FIXTURES_REQUIRED e2e_data)
# Bloom shown the same on three starts of a fresh save folder.
add_test(NAME e2e_settings_bloom_three_starts
  COMMAND sh -c "rm -rf '${data}/bloom' && for run in 1 2 3; do '${game}' --headless --fixed-dt 0.016666 --seed 1 --frames 600 --data-dir '${data}/bloom' --script '${CMAKE_CURRENT_SOURCE_DIR}/settings_bloom_start.script' || exit 1; done")
set_tests_properties(e2e_settings_bloom_three_starts PROPERTIES FIXTURES_REQUIRED e2e_data)
add_test(NAME e2e_settings_display_extras
  COMMAND ${game} --headless --fixed-dt 0.016666 --seed 1 --frames 600 --scene Track1
          --data-dir ${data}/display_extras --script ${CMAKE_CURRENT_SOURCE_DIR}/settings_display_extras.script)
set_tests_properties(e2e_settings_display_extras PROPERTIES FIXTURES_REQUIRED e2e_data)
