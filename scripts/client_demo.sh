#!/usr/bin/env bash
# client_demo.sh SCENE [game args...]: plays one of the client's demo scenes (ClientDemo, ClientCity) on a
# copy of the game's content, in a window, or under Xvfb when there is no display. For example
#   scripts/client_demo.sh ClientCity --frames 300 --report
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scene=${1:?which scene: ClientDemo or ClientCity}; shift
"$root/scripts/build.sh" "$root/build" >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$root/content" "$dir/content"
cp "$root/tests/client/fixture/$scene.json" "$dir/content/scenes/"
python3 - "$dir/content/scenes.json" "$scene" <<'PY'
import json, sys
path, scene = sys.argv[1], sys.argv[2]
reg = json.load(open(path))
reg["scenes"].append(scene)
json.dump(reg, open(path, "w"))
PY
run=("$root/build/herocity" --content "$dir/content" --data-dir "$dir/data" --scene "$scene" "$@")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
else
  "${run[@]}"
fi
