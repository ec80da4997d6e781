# The music player across a scene load and into a track.
ts_script_test(music_across_scenes music_across_scenes.script ${data}/music)
set_tests_properties(e2e_music_across_scenes PROPERTIES FIXTURES_REQUIRED e2e_data)
