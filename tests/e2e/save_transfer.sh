#!/usr/bin/env bash
# --export-save and --import-save on the real game: a save carried into an empty folder arrives with
# the same rows and the same livery bytes; a truncated, foreign or tampered export is refused with
# exit status 2 and the save it would have replaced stays exactly as it was.
#   save_transfer.sh GAME WORK_DIR
set -uo pipefail
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

rows() { sqlite3 "$1/store.sqlite" "SELECT key, typeof(value), quote(value) FROM kv ORDER BY key"; }

# A played save with a painted livery (a real 2 x 2 PNG).
printf 'store Money = 123456\nstore 3Livery = 100\nstore Plate_Text3 = "TS 42"\nwait 3\n' > "$work/setup.script"
"$game" --headless --frames 10 --data-dir "$work/a" --script "$work/setup.script" > /dev/null 2>&1 \
    || fail "the set-up run failed"
mkdir -p "$work/a/Livery"
python3 - "$work/a/Livery/Livery_31.png" <<'PY' || fail "could not write the picture"
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
raw = b"".join(b"\0" + bytes([200, 30, 30, 255] * 2) for _ in range(2))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

"$game" --data-dir "$work/a" --export-save "$work/save.tsave" || fail "export failed"
"$game" --data-dir "$work/b" --import-save "$work/save.tsave" || fail "import into an empty folder failed"
[ "$(rows "$work/a")" = "$(rows "$work/b")" ] || fail "the imported rows differ"
[ -n "$(rows "$work/b" | grep Money)" ] || fail "no Money row arrived"
cmp "$work/a/Livery/Livery_31.png" "$work/b/Livery/Livery_31.png" || fail "the livery bytes differ"
# The imported save is one the game opens without a notice.
"$game" --headless --frames 5 --data-dir "$work/b" 2> "$work/open.err" || fail "the imported save does not start"
grep -q "could not be read" "$work/open.err" && fail "the game refused the imported save"

# Three spoiled exports, each refused against a save with its own money and livery.
cp "$work/save.tsave" "$work/tampered.tsave"
sqlite3 "$work/tampered.tsave" "UPDATE files SET bytes = substr(bytes, 1, 40) WHERE name = 'Livery_31.png'"
head -c 3000 "$work/save.tsave" > "$work/truncated.tsave"
cp "$work/a/store.sqlite" "$work/foreign.tsave"
printf 'store Money = 7\nwait 3\n' > "$work/other.script"
"$game" --headless --frames 10 --data-dir "$work/c" --script "$work/other.script" > /dev/null 2>&1
mkdir -p "$work/c/Livery" && printf 'mine' > "$work/c/Livery/Livery_00.png"
before="$(rows "$work/c"; ls -a "$work/c" "$work/c/Livery")"
for spoiled in tampered truncated foreign; do
    "$game" --data-dir "$work/c" --import-save "$work/$spoiled.tsave" 2> "$work/$spoiled.err"
    status=$?
    [ "$status" -eq 2 ] || fail "$spoiled: exit status $status, not 2"
    grep -q "was not imported: .*your save is unchanged" "$work/$spoiled.err" || fail "$spoiled: $(cat "$work/$spoiled.err")"
    [ "$(rows "$work/c"; ls -a "$work/c" "$work/c/Livery")" = "$before" ] || fail "$spoiled changed the save"
done
grep -q "Livery_31.png is not sound" "$work/tampered.err" || fail "tampered: $(cat "$work/tampered.err")"
echo "save transfer: ok"
