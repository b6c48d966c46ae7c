#!/usr/bin/env bash
# edge_shots.sh [OUT_DIR] [WIDTH HEIGHT]: the city's edge as the client draws it, under Xvfb, from a copy of
# the content: the hero standing on the last street looking out over the barrier to the country, and the
# same edge from the air (an extra camera placed in the copied scene). Writes OUT_DIR/edge-*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/edge-shots}
w=${2:-1280}
h=${3:-720}
"$root/scripts/build.sh" "$root/build" >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$out"
cp -r "$root/content" "$dir/content"
python3 - "$dir" "$root/scripts" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
from shot_camera import camera
d = sys.argv[1]
reg = json.load(open(f"{d}/content/scenes.json"))
# The hero's spot on the city's last street, facing out of town; a corner of the town from the air; the
# siege yard from above one of its walls.
views = {"EdgeGround": ("GameScene", [40, 0, 997], None),
         "EdgeAir": ("GameScene", [300, 0, 940], ([420, 140, 760], [150, 0, 1150])),
         "EdgeCorner": ("GameScene", [960, 0, 960], ([700, 260, 650], [1060, 0, 1060])),
         "EdgeYard": ("SurvivalScene3", None, ([-20, 24, -30], [20, 0, 120]))}
for name, (scene, hero, cam) in views.items():
    s = json.load(open(f"{d}/content/scenes/{scene}.json"))
    for o in s["objects"]:
        if o.get("name") == "Player" and hero:
            o["position"] = hero
    if cam:
        s["objects"].append(camera(*cam))
    json.dump(s, open(f"{d}/content/scenes/{name}.json", "w"))
    reg["scenes"].append(name)
json.dump(reg, open(f"{d}/content/scenes.json", "w"))
PY
shot() {
  local name=$1
  shift
  LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/herocity" \
    --content "$dir/content" --data-dir "$dir/data-$name" --seed 7 --width "$w" --height "$h" \
    --screenshot "$out/edge-$name-${w}x$h.png" "$@" > "$dir/$name.log" 2>&1 || { cat "$dir/$name.log"; exit 1; }
  rm -f "$out/edge-$name-${w}x$h.png.json"
  echo "$out/edge-$name-${w}x$h.png"
}
shot ground --scene EdgeGround --at 3 &
shot air --scene EdgeAir --at 3 &
shot corner --scene EdgeCorner --at 3 &
wait
shot yard --scene EdgeYard --at 3
