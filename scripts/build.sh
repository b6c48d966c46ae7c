#!/usr/bin/env bash
# build.sh <build-dir> [extra cmake args...]: configure once, then build incrementally.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
"$root/scripts/deps.sh"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
fi
# HEROCITY_JOBS caps the compile jobs (several builds sharing one machine).
cmake --build "$dir" -j "${HEROCITY_JOBS:-$(nproc)}"
