#!/usr/bin/env bash
# Faults a player's machine can throw at the save folder, each run against the real game headless:
#   fault_cases.sh GAME CASE WORK_DIR
# Every case checks that the game says what went wrong in exactly one notice, plays on, and leaves
# what was saved before as it was. Exit 77 means the case cannot run here (ctest shows it skipped).
set -uo pipefail
game="$1"
case_name="$2"
work="$3/$case_name"
rm -rf "$work"
mkdir -p "$work"
# Another run may have made the shared folders first, as private save folders (0700); the
# read-only case runs as another account and must pass through them.
chmod 755 "$(dirname "$3")" "$3"
data="$work/data"

fail() {
    echo "FAIL ($case_name): $*"
    [ -f "$work/err" ] && { echo "--- the game's messages:"; cat "$work/err"; }
    exit 1
}

# Runs the game on $data with the script given on stdin; the exit status is kept in $status.
play() {
    cat > "$work/play.script"
    "$@" "$game" --headless --fixed-dt 0.016666 --seed 1 --frames 2000 --data-dir "$data" \
        --script "$work/play.script" > "$work/out" 2> "$work/err"
    status=$?
}

stored() { sqlite3 "$data/store.sqlite" "SELECT CAST(value AS TEXT) FROM kv WHERE key = '$1'"; }

# The player sees one notice, and it says `$1`.
one_notice() {
    local count
    count="$(grep -c 'notice: ' "$work/err")"
    [ "$count" -eq 1 ] || fail "expected one notice for the player, got $count"
    grep 'notice: ' "$work/err" | grep -q -- "$1" || fail "the notice does not say '$1'"
    echo "notice: $(grep 'notice: ' "$work/err" | sed 's/.*notice: //')"
}

# A save made before the fault, with money in it.
saved_before() {
    play <<< $'store Money = 777\nstore Plate_Text0 = "KEEP"\nwait 2'
    [ "$status" -eq 0 ] || fail "the first run failed with status $status"
}

# The rest of the game still works: the garage opens from the menu.
readonly garage_walk=$'press GarageButton\nwait 2\nexpect scene Garage\npress CarNextButton\nwait 1'

case "$case_name" in
read_only_folder)
    # Root writes anywhere, so the game runs as an ordinary account for this one.
    as_player=()
    if [ "$(id -u)" -eq 0 ]; then
        command -v setpriv > /dev/null || { echo "skipped: no setpriv to drop root"; exit 77; }
        as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        "${as_player[@]}" test -x "$game" || { echo "skipped: the game cannot be run as nobody here"; exit 77; }
    fi
    saved_before
    chmod 755 "$work"
    [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$data"
    chmod -R a-w "$data"
    before="$(ls "$data"; md5sum "$data/store.sqlite")"
    play "${as_player[@]}" <<< $'expect store Money == 777\nwait 2\nstore Money = 5\nwait 2\nexpect store Money == 5\n'"$garage_walk"
    chmod -R u+w "$data"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "saved"
    [ "$before" = "$(ls "$data"; md5sum "$data/store.sqlite")" ] || fail "the read-only folder was changed"
    ;;
full_disk)
    saved_before
    big="$(head -c 300000 /dev/zero | tr '\0' 'x')"
    # A file-size limit stands in for a full disk; the signal it sends is ignored, as a full disk
    # sends none, so writes fail with an error the game must handle.
    play bash -c 'trap "" XFSZ; ulimit -f 100; exec "$@"' limit <<< "expect store Money == 777
store Money = 778
store Big = \"$big\"
wait 2
expect store Money == 778
$garage_walk"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "could not be saved"
    [ "$(sqlite3 "$data/store.sqlite" 'PRAGMA integrity_check')" = "ok" ] || fail "the save is damaged"
    [ "$(stored Money)" = "777" ] || fail "Money is '$(stored Money)' on disk, not the 777 saved before"
    [ "$(stored Plate_Text0)" = "KEEP" ] || fail "the plate saved before is gone"
    play <<< $'expect store Money == 777\nwait 2\nstore Money = 779\nwait 2'
    [ "$status" -eq 0 ] && [ "$(stored Money)" = "779" ] || fail "the next run cannot save on the same file"
    ;;
store_is_folder)
    mkdir -p "$data/store.sqlite"
    echo "the player's own file" > "$data/store.sqlite/note.txt"
    play <<< $'store Money = 5\nwait 2\nexpect store Money == 5\n'"$garage_walk"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "store.sqlite"
    # The folder is moved aside whole, and a new save takes its place.
    ls "$data"/store.sqlite.bad-*/note.txt > /dev/null 2>&1 || fail "the folder in the way of the save was not kept"
    [ "$(stored Money)" = "5" ] || fail "the new save does not hold what this run saved"
    ;;
unreadable_livery)
    # Car 0 wears painted livery slot 0, whose file is not a picture.
    mkdir -p "$data/Livery"
    echo "not a picture" > "$data/Livery/Livery_00.png"
    play <<< $'store CarSelected = 0\nstore 0Livery = 99\nwait 2\n'"$garage_walk"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "Livery_00.png"
    [ "$(cat "$data/Livery/Livery_00.png")" = "not a picture" ] || fail "the unreadable livery file was changed"
    [ "$(stored 0Livery)" = "99" ] || fail "the stored livery choice was changed"
    ;;
unwritable_livery_folder)
    # A file named Livery stands where the folder should be: no account can write into it.
    saved_before
    echo "the player's own file" > "$data/Livery"
    play <<< $'store CarSelected = 4\nwait 2\npress GarageButton\nwait 2\npress MenuLiveryButton\nwait 1s
slide LiverySizeSlider 2.5\nclick 560 350\nwait 5\npress LiveryDecal0\nclick 560 350\nwait 5
toggle LiverySaveToggle on\npress LiverySaveSlot2\nwait 1s\nexpect scene Garage\nexpect store Money == 777'
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "Livery"
    [ "$(cat "$data/Livery")" = "the player's own file" ] || fail "the file in the livery folder's place was changed"
    [ -z "$(stored 4Livery)" ] || fail "a livery that was not saved is stored as the car's choice"
    ;;
second_copy_keeps_first)
    saved_before
    "$game" --headless --fixed-dt 0.016666 --data-dir "$data" > /dev/null 2> "$work/first.err" &
    first=$!
    for _ in $(seq 100); do grep -q "scene 'Menu' loading" "$work/first.err" && break; sleep 0.05; done
    play <<< $'store Money = 1\nwait 2'
    kill -TERM "$first"
    wait "$first"
    first_status=$?
    [ "$status" -eq 3 ] || fail "the second copy ended with status $status, not 3"
    grep -q "already running" "$work/err" || fail "the second copy does not say the game is already running"
    [ "$first_status" -eq 0 ] || fail "the first copy ended with status $first_status"
    [ "$(stored Money)" = "777" ] || fail "Money is '$(stored Money)', not the first copy's 777"
    ;;
busy_writer|exclusive_holder)
    # The sqlite3 tool on the save: a write transaction open, or the file held exclusively.
    saved_before
    sql="BEGIN IMMEDIATE; INSERT INTO kv VALUES ('Other', 1);"
    [ "$case_name" = exclusive_holder ] && sql="PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO kv VALUES ('Other', 1);"
    before="$(md5sum "$data/store.sqlite")"
    { echo "$sql"; sleep 30; } | sqlite3 "$data/store.sqlite" &
    holder=$!
    sleep 0.5
    play <<< $'store Money = 5\nwait 2\n'"$garage_walk"
    kill "$holder"; wait "$holder" 2> /dev/null
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "another program is using it"
    grep 'notice: ' "$work/err" | grep -q "nothing will be saved" || fail "the notice does not say nothing will be saved"
    ls "$data" | grep -q '\.bad-' && fail "the save was moved aside"
    [ "$before" = "$(md5sum "$data/store.sqlite")" ] || fail "the save file was changed"
    play <<< $'expect store Money == 777\nexpect store Plate_Text0 == "KEEP"\nwait 2'
    [ "$status" -eq 0 ] || fail "the next start does not find the save whole"
    ;;
few_file_handles)
    # The sanitizers' runtime needs file handles of its own, so the limit cannot be set for the game
    # alone there (the store's unit tests fake this fault in that build).
    [ "${TS_SANITIZED:-0}" = 1 ] && { echo "skipped: a sanitizer build cannot run short of file handles"; exit 77; }
    saved_before
    before="$(md5sum "$data/store.sqlite")"
    play bash -c 'ulimit -n 6; exec "$@"' limit <<< $'store Money = 5\nwait 2'
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "too many files are open"
    ls "$data" | grep -q '\.bad-' && fail "the save was moved aside"
    [ "$before" = "$(md5sum "$data/store.sqlite")" ] || fail "the save file was changed"
    play <<< $'expect store Money == 777\nwait 2'
    [ "$status" -eq 0 ] || fail "the next start does not find the save whole"
    ;;
full_disk_at_start|full_disk_fresh)
    # A tiny file system, filled up (needs root to mount; skipped elsewhere).
    mnt="$work/mnt"
    mkdir -p "$mnt"
    mount -t tmpfs -o size=256k tmpfs "$mnt" 2> /dev/null || { echo "skipped: cannot mount a small file system here"; exit 77; }
    trap 'umount "$mnt" 2> /dev/null' EXIT
    data="$mnt/data"
    [ "$case_name" = full_disk_at_start ] && saved_before
    head -c 1M /dev/zero > "$mnt/filler" 2> /dev/null
    before="$([ -f "$data/store.sqlite" ] && md5sum "$data/store.sqlite")"
    play <<< $'store Money = 5\nwait 2\nexpect store Money == 5\n'"$garage_walk"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "the disk is full"
    grep 'notice: ' "$work/err" | grep -q "could not be read" && fail "a full disk is reported as a damaged save"
    ls "$data" | grep -q '\.bad-' && fail "a .bad- file was left"
    if [ "$case_name" = full_disk_at_start ]; then
        [ "$before" = "$(md5sum "$data/store.sqlite")" ] || fail "the save file was changed"
        rm "$mnt/filler"
        play <<< $'expect store Money == 777\nexpect store Plate_Text0 == "KEEP"\nwait 2'
        [ "$status" -eq 0 ] || fail "the next start does not find the save whole"
    fi
    ;;
lock_is_folder|lock_is_dangling_link|save_is_dangling_link)
    saved_before
    outside="$work/outside"
    case "$case_name" in
        lock_is_folder) rm "$data/store.lock"; mkdir "$data/store.lock" ;;
        lock_is_dangling_link) rm "$data/store.lock"; ln -s "$outside/lock" "$data/store.lock" ;;
        save_is_dangling_link) rm -rf "$data"; mkdir -p "$data"; ln -s "$outside/save" "$data/store.sqlite" ;;
    esac
    play <<< $'store Money = 5\nwait 2\nstore CarSelected = 4\n'"$garage_walk"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    one_notice "nothing will be saved"
    [ -e "$outside" ] && fail "the game made $outside outside its save folder"
    if [ "$case_name" != save_is_dangling_link ]; then
        [ "$(stored Money)" = "777" ] || fail "Money is '$(stored Money)' on disk, not 777"
    fi
    ;;
empty_save_folder_name)
    ( cd "$work" && "$game" --headless --frames 2 --data-dir "" ) > "$work/out" 2> "$work/err"
    [ $? -eq 2 ] || fail "--data-dir \"\" did not end with status 2"
    grep -q -- "--data-dir needs a folder" "$work/err" || fail "the message does not name --data-dir"
    ( cd "$work" && TORQUE_STREET_DATA="" "$game" --headless --frames 2 ) > "$work/out" 2> "$work/err"
    [ $? -eq 2 ] || fail "an empty TORQUE_STREET_DATA did not end with status 2"
    grep -q "TORQUE_STREET_DATA" "$work/err" || fail "the message does not name TORQUE_STREET_DATA"
    ;;
livery_without_save_folder)
    # The save folder cannot be made (a file stands in its way): painting and saving a livery
    # writes nothing into the working folder either.
    echo "a file" > "$work/blocked"
    data="$work/blocked/data"
    cd "$work"
    play <<< $'store CarSelected = 4\nwait 2\npress GarageButton\nwait 2\npress MenuLiveryButton\nwait 1s
slide LiverySizeSlider 2.5\nclick 560 350\nwait 5\ntoggle LiverySaveToggle on\npress LiverySaveSlot2\nwait 1s\nexpect scene Garage'
    cd - > /dev/null
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    [ -e "$work/Livery" ] && fail "a Livery folder was made in the working folder"
    ls "$work" | grep -q '^screenshot' && fail "a screenshot was written in the working folder"
    grep -q "livery could not be saved" "$work/err" || fail "the player was not told the livery was not saved"
    ;;
*)
    echo "unknown case '$case_name'"
    exit 2
    ;;
esac
echo "PASS ($case_name)"
