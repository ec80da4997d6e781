ts_script_test(pointer_pictures pointer_pictures.script ${data}/pointer_pictures)
ts_script_test(graphics_keep_write graphics_keep_write.script ${data}/graphics_keep)
ts_script_test(graphics_keep_read graphics_keep_read.script ${data}/graphics_keep)
ts_script_test(graphics_first_run_shared graphics_first_run_shared.script ${data}/graphics_shared)
set_tests_properties(e2e_pointer_pictures e2e_graphics_first_run_shared PROPERTIES FIXTURES_REQUIRED e2e_data)
set_tests_properties(e2e_graphics_keep_write PROPERTIES FIXTURES_REQUIRED e2e_data FIXTURES_SETUP e2e_graphics_keep)
set_tests_properties(e2e_graphics_keep_read PROPERTIES FIXTURES_REQUIRED "e2e_data;e2e_graphics_keep"
                     DEPENDS e2e_graphics_keep_write)
