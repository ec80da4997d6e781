#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of scripted garage play, many times over one save
# folder, and checks after every kill that the save is whole and holds every committed write.
#
#   bash tools/crash_test.sh [KILLS] [--game PATH] [--seed N] [--keep]
#
# KILLS defaults to 50. The game defaults to build/release/app/torque-street (built when missing).
# --seed makes the kill moments repeatable; --keep leaves the work folder for a look afterwards.
#
# How "committed" is known: the play script writes a counter that only grows (with a text copy of it
# in the same frame), waits one frame, then echoes "committed N". The game commits a frame's writes
# as the frame ends and the echo runs only after that, so every echoed N must be in the file after the
# kill, and the counter and its copy must agree (a frame's writes land together or not at all).
set -euo pipefail
cd "$(dirname "$0")/.."

kills=50
game=""
seed=""
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *[!0-9]*|"") echo "crash_test: unknown argument '$1'" >&2; exit 2 ;;
        *) kills="$1"; shift ;;
    esac
done

if [ -z "$game" ]; then
    game=build/release/app/torque-street
    if [ ! -x "$game" ]; then
        cmake --preset release >/dev/null
        cmake --build --preset release --target torque-street
    fi
fi
command -v sqlite3 >/dev/null || { echo "crash_test: needs the sqlite3 tool (bash tools/setup.sh)" >&2; exit 2; }

seed="${seed:-$(( $(date +%s) % 32768 ))}"
RANDOM=$seed
work="$(mktemp -d "${TMPDIR:-/tmp}/ts-crash-XXXXXX")"
data="$work/data"
if [ "$keep" -eq 0 ]; then trap 'rm -rf "$work"' EXIT; fi
echo "crash_test: $kills kills, seed $seed, game $game, work folder $work"

# Per run: the garage, then many frames of writes; each run's counter starts above every earlier
# run's, so a value left from an earlier run can never pass for this run's writes.
play_script() {
    local base="$1" required="$2"
    awk -v base="$base" -v required="$required" 'BEGIN {
        if (required > 0) print "expect store CrashCounter >= " required
        print "store Money = 1000000"
        print "wait 2"
        print "press GarageButton"
        print "wait 2"
        print "expect scene Garage"
        for (i = 1; i <= 6000; i++) {
            n = base + i
            print "store CrashCounter = " n
            print "store CrashText = \"" n "\""
            print "store Money = " (1000000 + i)
            print "wait 1"
            print "echo committed " n
            if (i % 7 == 0) print "press CarNextButton"
            if (i % 40 == 0) {
                print "press MenuPaintButton"
                print "wait 1"
                printf "slide PaintRedSlider %.2f\n", (i % 100) / 100
                print "press PaintConfirmButton"
                print "wait 1"
                print "press PaintBackButton"
                print "wait 1"
            }
        }
    }'
}

fail() {
    echo "crash_test: kill $1: $2" >&2
    [ -f "$work/err" ] && { echo "--- the game's messages:" >&2; tail -n 20 "$work/err" >&2; }
    keep=1
    trap - EXIT
    echo "crash_test: the work folder is kept: $work" >&2
    exit 1
}

query() { sqlite3 "$data/store.sqlite" "$1"; }

required=0
for ((k = 1; k <= kills; k++)); do
    play_script $((k * 100000)) "$required" > "$work/play.script"
    "$game" --headless --fixed-dt 0.016666 --seed "$k" --data-dir "$data" --script "$work/play.script" \
        > "$work/out" 2> "$work/err" &
    pid=$!
    # One kill in four lands anywhere from the first instant on (the save still opening, the scenes
    # loading); the others some time into the writes, however fast this machine plays.
    when="start"
    if [ $((RANDOM % 4)) -ne 0 ]; then
        when="first write"
        for ((t = 0; t < 3000; t++)); do
            grep -q '^committed' "$work/out" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.01
        done
    fi
    ms=$((RANDOM % 1000))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    { wait "$pid"; } 2>/dev/null || status=$?
    [ "$status" -eq 137 ] || fail "$k" "the game ended with status $status before the kill ($ms ms after its $when)"

    marker="$(grep -o '^committed [0-9]*' "$work/out" | tail -n 1 | cut -d' ' -f2 || true)"
    [ -n "$marker" ] && required="$marker"
    if [ ! -f "$data/store.sqlite" ]; then
        [ "$required" -eq 0 ] || fail "$k" "store.sqlite is gone"
        echo "kill $k, $ms ms after the $when: before the save was made"
        continue
    fi
    if ls "$data" | grep -q 'store.sqlite.bad-'; then fail "$k" "the game moved the save aside as unreadable"; fi
    check="$(query 'PRAGMA integrity_check')"
    [ "$check" = "ok" ] || fail "$k" "integrity_check says: $check"
    # Killed while the first save was being made: the file is there, its table not yet (the next
    # start takes such a file as a new save).
    if [ "$(query "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'")" = "0" ]; then
        [ "$required" -eq 0 ] || fail "$k" "the table of saved values is gone"
        echo "kill $k, $ms ms after the $when: while the save was being made"
        continue
    fi
    counter="$(query "SELECT value FROM kv WHERE key = 'CrashCounter'")"
    text="$(query "SELECT CAST(value AS TEXT) FROM kv WHERE key = 'CrashText'")"
    if [ "$required" -gt 0 ]; then
        [ -n "$counter" ] && [ "$counter" -ge "$required" ] ||
            fail "$k" "CrashCounter is '${counter}' but ${required} was committed before the kill"
    fi
    [ "$counter" = "$text" ] || fail "$k" "CrashCounter ${counter} and CrashText '${text}' disagree: a frame landed in part"
    echo "kill $k, $ms ms after the $when: ok, committed ${marker:-nothing new}, stored ${counter:-nothing}"
done

# The game itself reads back what the last kill left, and starts normally on it.
{
    echo "expect store CrashCounter >= $required"
    echo "wait 2"
    echo "expect scene Menu"
} > "$work/last.script"
"$game" --headless --fixed-dt 0.016666 --data-dir "$data" --script "$work/last.script" > "$work/out" 2> "$work/err" ||
    fail "after" "the game did not start cleanly on the save the kills left"
echo "crash_test: $kills kills, the save whole and complete after each"
