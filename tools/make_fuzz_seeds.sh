#!/usr/bin/env bash
# Fills fuzz/corpus/ with the fuzz targets' seeds: scripts from the end-to-end tests, the built-in
# content tables (each behind the byte that picks its table), and PNG, save and ghost files written by the
# game's own code through fuzz_seed_writer. Seeds are named *.seed so no ignore rule hides them.
#   bash tools/make_fuzz_seeds.sh [PATH/TO/fuzz_seed_writer]     (tools/fuzz.sh passes its own)
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=fuzz/corpus
mkdir -p "$corpus/script" "$corpus/content" "$corpus/png" "$corpus/store" "$corpus/ghost"

for s in tests/e2e/*.script; do
    cp "$s" "$corpus/script/$(basename "$s" .script).seed"
done
printf 'wait 1\necho committed 1\nstore Plate_Text3 = "A \\"B\\" C"\nexpect fill LoadingBar >= 0.5\n' \
    > "$corpus/script/quoting.seed"

i=0
for table in cars body_kits performance repair; do
    { printf "\\$(printf '%03o' "$i")"; cat "content/$table.json"; } > "$corpus/content/$table.seed"
    i=$((i + 1))
done

writer="${1:-}"
if [ -n "$writer" ]; then
    "$writer" "$corpus"
elif [ -z "$(ls "$corpus/png")" ]; then
    echo "make_fuzz_seeds: no fuzz_seed_writer given; the png and store seeds are left as they are" >&2
fi
