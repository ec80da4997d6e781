#!/usr/bin/env bash
# The ghost of the best run on the real game: a race run twice, the second run's ghost within 5 cm
# of the first run's car at every checkpoint and on the way there; a damaged ghost file ignored with
# one log line; an export and import carrying the ghost byte for byte, and an export with a spoiled
# ghost refused.
#   ghost_race.sh GAME SCRIPTS_DIR WORK_DIR
set -uo pipefail
game="$1"
scripts="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
race() {  # data dir, script, output
    "$game" --headless --scene Track1 --fixed-dt 0.016666 --seed 1 --frames 3000 --data-dir "$1" \
        --script "$scripts/$2" > "$3" 2>&1 || fail "$2: $(tail -n 5 "$3")"
}
ghost="$work/a/Ghosts/Track1_0.ghost"

race "$work/a" ghost_race_first.script "$work/first.out"
[ -f "$ghost" ] || fail "the new best time kept no ghost"
cp "$ghost" "$work/first.ghost"
race "$work/a" ghost_race_again.script "$work/again.out"
cmp -s "$ghost" "$work/first.ghost" || fail "a run no faster replaced the ghost"
paste -d ' ' <(grep '^where tag:Player' "$work/first.out") <(grep '^where GhostCar' "$work/again.out") |
    awk 'NF != 10 { bad = 1 } { d = sqrt(($3-$8)^2 + ($4-$9)^2 + ($5-$10)^2); if (d > worst) worst = d; n++ }
         END { printf "ghost: %d places compared, furthest %.4f m\n", n, worst; exit (bad || n < 15 || worst > 0.05) }' ||
    fail "the ghost left the first run's path"

# One byte changed in the middle: the race runs without a ghost and says why once.
cp -r "$work/a" "$work/damaged"
python3 - "$work/damaged/Ghosts/Track1_0.ghost" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 2] ^= 0x5a
open(path, "wb").write(bytes(data))
PY
printf 'wait 8s\nexpect dump RaceGhost has "run=none"\nexpect active tag:Player\n' > "$work/damaged.script"
"$game" --headless --scene Track1 --fixed-dt 0.016666 --seed 1 --frames 1000 --data-dir "$work/damaged" \
    --script "$work/damaged.script" > "$work/damaged.out" 2>&1 || fail "damaged: $(tail -n 5 "$work/damaged.out")"
[ "$(grep -c 'ghost: .*damaged (its checksum does not match); the race runs without it' "$work/damaged.out")" -eq 1 ] ||
    fail "damaged: $(grep ghost "$work/damaged.out")"

# Export and import into an empty folder: the ghost arrives byte for byte, and the imported save races
# with it; switched off it starts hidden, and the pause menu's switch brings it back at once.
"$game" --data-dir "$work/a" --export-save "$work/save.tsave" > /dev/null || fail "export failed"
"$game" --data-dir "$work/b" --import-save "$work/save.tsave" > /dev/null || fail "import failed"
cmp "$ghost" "$work/b/Ghosts/Track1_0.ghost" || fail "the imported ghost differs"
cat > "$work/imported.script" <<'SCRIPT'
store GhostShown = 0
wait 8s
expect dump RaceGhost has "run=Track1_0"
expect inactive GhostCar
key press Escape
wait 5
expect text GhostButton == "Ghost: Off"
press GhostButton
wait 3
expect active GhostCar
expect text GhostButton == "Ghost: On"
expect store GhostShown == 1
SCRIPT
"$game" --headless --scene Track1 --fixed-dt 0.016666 --seed 1 --frames 1000 --data-dir "$work/b" \
    --script "$work/imported.script" > "$work/imported.out" 2>&1 || fail "imported: $(tail -n 5 "$work/imported.out")"

# An export whose ghost was cut short is refused and the save it would replace stays as it was.
cp "$work/save.tsave" "$work/spoiled.tsave"
sqlite3 "$work/spoiled.tsave" "UPDATE files SET bytes = substr(bytes, 1, 200) WHERE name = 'Track1_0.ghost'"
before="$(ls -la "$work/b" "$work/b/Ghosts"; cat "$work/b/Ghosts/Track1_0.ghost" | md5sum)"
"$game" --data-dir "$work/b" --import-save "$work/spoiled.tsave" 2> "$work/spoiled.err"
[ $? -eq 2 ] || fail "the spoiled ghost was not refused"
grep -q "Track1_0.ghost is not sound" "$work/spoiled.err" || fail "spoiled: $(cat "$work/spoiled.err")"
[ "$(ls -la "$work/b" "$work/b/Ghosts"; cat "$work/b/Ghosts/Track1_0.ghost" | md5sum)" = "$before" ] ||
    fail "the refused import changed the save"
echo "ghost race: ok"
