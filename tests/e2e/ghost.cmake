# The ghost of the best run: recorded, played back against the first run's path, a damaged file
# ignored, and carried by the save's export and import.
add_test(NAME e2e_ghost_race
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ghost_race.sh ${game} ${CMAKE_CURRENT_SOURCE_DIR} ${data}/ghost)
set_tests_properties(e2e_ghost_race PROPERTIES PASS_REGULAR_EXPRESSION "ghost race: ok" FIXTURES_REQUIRED e2e_data)
