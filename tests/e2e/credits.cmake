# The credits slideshow opened from the menu.
ts_script_test(credits credits.script ${data}/credits)
set_tests_properties(e2e_credits PROPERTIES FIXTURES_REQUIRED e2e_data)
