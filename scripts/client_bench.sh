#!/usr/bin/env bash
# client_bench.sh [frames] [extra game args...]: the client's frame cost where it matters, under Mesa's
# software rasteriser with two threads at 1280x720 (under Xvfb when there is no display): free roam in
# "GameScene", then the siege in "SurvivalScene3" (three times as many frames: its enemies come in its
# first twenty seconds). Prints each run's frame report
# (mean and 95th percentile frame times, phases, CPU per thread). A benchmark, not a test: the figures
# depend on the machine and its load.
#   scripts/client_bench.sh 600
#   scripts/client_bench.sh 300 --no-shadows
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-600}
shift || true
"$root/scripts/build.sh" "$root/build" >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
bench() {
  local name=$1 frames=$2
  shift 2
  local run=("$root/build/herocity" --data-dir "$dir/$name" --seed 7 --width 1280 --height 720 --frames "$frames" --report "$@")
  echo "== $name ($frames frames, LP_NUM_THREADS=$LP_NUM_THREADS)"
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}" 2>&1 | sed -n '/frame report/,$p'
  else
    "${run[@]}" 2>&1 | sed -n '/frame report/,$p'
  fi
}
bench GameScene "$frames" --scene GameScene "$@"
# The siege's force arrives over its first twenty seconds: three times the frames, most of them the fight.
bench Siege $((frames * 3)) --scene SurvivalScene3 --mode siege "$@"
