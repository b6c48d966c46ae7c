#!/usr/bin/env bash
# soak.sh [game-seconds] [seed]: the bot plays the siege for an hour of game time (or the seconds given)
# under AddressSanitizer and UndefinedBehaviorSanitizer, printing each minute of game time the resident
# memory and the counts of live objects, pooled objects and sequences, then the run's report. Not part of
# CI. Ends non-zero on a sanitizer report or when memory or the counts keep growing.
#
# The sanitised build lives in build-asan/ (as .ci/run makes it); HEROCITY_JOBS caps its compile jobs.
# HEROCITY_SOAK_PLAIN=1 runs the ordinary build/ instead, for a quick look at the trend without sanitizers.
# HEROCITY_SOAK_DIES=1 plays a frail hero (150 hit points, from a copy of content/ with only that changed):
# the hero falls every few minutes, is revived once for a video, falls again and goes home, and the bot
# starts the next game, so the hour goes through deaths, revivals and scene loads over and over.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
seed=${2:-5}
if [ -n "${HEROCITY_SOAK_PLAIN:-}" ]; then
  dir=$root/build
  "$root/scripts/build.sh" "$dir" >/dev/null
else
  dir=${HEROCITY_ASAN_DIR:-$root/build-asan}
  "$root/scripts/build.sh" "$dir" -DHEROCITY_SANITIZE=ON -DHEROCITY_BENCH=OFF -DHEROCITY_TESTS=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
content=()
if [ -n "${HEROCITY_SOAK_DIES:-}" ]; then
  cp -r "$root/content" "$out/content"
  python3 - "$out/content/Manager.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path, encoding="utf-8"))
doc["playerConfig"]["defcultHP"] = doc["playerConfig"]["HP"] = 150
json.dump(doc, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=1)
PY
  content=(--content "$out/content")
fi
status=0
"$dir/herocity" --bot --mode siege --seconds "$seconds" --seed "$seed" --vitals --data-dir "$out/data" \
  "${content[@]}" --report "$out/report.json" >"$out/stdout" 2>"$out/stderr" || status=$?
grep '^vitals' "$out/stdout" || true
sed -n '/^game time/,$p' "$out/stdout"
if grep -q 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$out/stderr"; then
  echo "soak: sanitizer report:"
  grep -A30 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$out/stderr" | head -80
  status=1
fi
# Flat: after the first five minutes (the city filling up), the last minute's figures may not pass the
# fifth minute's by more than a quarter (memory) or a half (the counts, which breathe with the fights).
python3 - "$out/stdout" <<'PY' || status=1
import re, sys
rows = [list(map(int, re.findall(r'(?:rss|heap|objects|pooled|sequences) (\d+)', l)))
        for l in open(sys.argv[1]) if l.startswith('vitals')]
if len(rows) < 7:
    print(f"soak: {len(rows)} minutes, too short to judge the trend"); sys.exit(0)
base, last = rows[4], rows[-1]
names = ['rss', 'heap', 'objects', 'pooled', 'sequences']
limits = [1.25, 1.25, 1.5, 1.5, 1.5]
bad = [f"{n} {b} -> {l}" for n, b, l, k in zip(names, base, last, limits) if l > b * k + 16]
print("soak: flat" if not bad else "soak: growing: " + ", ".join(bad))
sys.exit(1 if bad else 0)
PY
echo "soak: exit status $status"
exit $status
