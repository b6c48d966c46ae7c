#!/usr/bin/env bash
# Plays the bot four times (free roam and the mission mode from level 5, each hero kind, seed 7, each run
# in a fresh data folder of its own, as a new player) side by side, and prints the mechanics that none of
# the runs reached: the `features` of their reports that stayed 0 in all four. They play at the hard
# difficulty by default: a bot that plays well seldom falls at the others, and a fall is what brings the
# revive (and the crime level's helicopters come sooner).
#
#   scripts/feature_check.sh [build dir] [free-roam seconds] [mission seconds] [easy|normal|hard]
#
# Exits 0 when every feature was reached, 1 when some were not, 2 when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
roam=${2:-900}
mission=${3:-600}
difficulty=${4:-hard}
game="$build/herocity"
[[ -x "$game" ]] || { echo "feature_check: no $game; build first (./test or scripts/build.sh)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/herocity-features-XXXXXX")
trap 'rm -rf "$out"' EXIT

runs=("gta hulk $roam" "gta iron $roam" "mission hulk $mission" "mission iron $mission")
pids=()
for r in "${runs[@]}"; do
  read -r mode kind seconds <<<"$r"
  extra=()
  [[ $mode == mission ]] && extra=(--level 5)
  "$game" --bot --headless --seed 7 --mode "$mode" --hero-kind "$kind" --seconds "$seconds" --difficulty "$difficulty" "${extra[@]}" \
    --report "$out/$mode-$kind.json" >"$out/$mode-$kind.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "feature_check: the run \"${runs[$i]}\" failed; its last lines:" >&2
    read -r mode kind _ <<<"${runs[$i]}"
    tail -5 "$out/$mode-$kind.log" >&2
    failed=1
  fi
done
[[ $failed == 0 ]] || exit 2

python3 - "$out" "${runs[@]}" <<'EOF'
import json, sys
out, runs = sys.argv[1], sys.argv[2:]
total, per = {}, {}
for r in runs:
    mode, kind, seconds = r.split()
    rep = json.load(open(f"{out}/{mode}-{kind}.json"))
    per[r] = rep["features"]
    for f, n in rep["features"].items():
        total[f] = total.get(f, 0) + n
    print(f"{mode} {kind} {seconds} s: trace hash {rep.get('traceHash', '?')}, deaths {rep.get('deaths')}, "
          f"games {rep.get('gamesStarted')}")
width = max(len(f) for f in total)
print("\nfeature".ljust(width + 2) + "".join(f"{r.split()[0][:4]}/{r.split()[1]:<6}" for r in runs))
for f in sorted(total):
    print(f.ljust(width + 1) + "".join(f"{per[r].get(f, 0):>11}" for r in runs))
missing = sorted(f for f, n in total.items() if n == 0)
print()
if missing:
    print("never reached: " + " ".join(missing))
    sys.exit(1)
print("every feature was reached")
EOF
