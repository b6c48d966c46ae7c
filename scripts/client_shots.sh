#!/usr/bin/env bash
# client_shots.sh [OUT_DIR] [WIDTH HEIGHT]: the README's pictures, drawn by the client under Xvfb (Mesa's
# software GL) from a copy of the content: the menu, the city at street level (the melee hero) and from
# the air, the hero choice, the flying hero, a fight in the siege, the mech, and the siege from above. Views the game's own
# camera does not reach come from an extra camera placed in the copied scene (drawn over the game's view,
# the HUD over both). Writes OUT_DIR/client-*.png (default docs/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}
w=${2:-1280}
h=${3:-720}
"$root/scripts/build.sh" "$root/build" >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$out"
cp -r "$root/content" "$dir/content"
cp -r "$root/content" "$dir/iron"
sed -i 's/"isHulk": true/"isHulk": false/' "$dir/iron/Manager.json"
# Extra scenes: a copy of a scene with a camera over it, registered beside the others.
python3 - "$dir" "$root/scripts" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
from shot_camera import camera
d = sys.argv[1]
shots = {"ShotAir": ("GameScene", [70, 75, -110], [0, 0, 20]),
         "ShotMech": ("ArenaScene", [25.5, 4.5, -10], [24, 3.2, -24]),
         "ShotSiege": ("SurvivalScene3", [30, 38, -40], [0, 0, 0])}
for content in ("content", "iron"):
    reg = json.load(open(f"{d}/{content}/scenes.json"))
    for name, (scene, at, target) in shots.items():
        s = json.load(open(f"{d}/{content}/scenes/{scene}.json"))
        s["objects"].append(camera(at, target))
        json.dump(s, open(f"{d}/{content}/scenes/{name}.json", "w"))
        reg["scenes"].append(name)
    json.dump(reg, open(f"{d}/{content}/scenes.json", "w"))
PY
shot() {
  local name=$1 content=$2
  shift 2
  LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/herocity" \
    --content "$dir/$content" --data-dir "$dir/data-$name" --seed 7 --width "$w" --height "$h" \
    --screenshot "$out/client-$name.png" "$@" > "$dir/$name.log" 2>&1 || { cat "$dir/$name.log"; exit 1; }
  rm -f "$out/client-$name.png.json"
  echo "$out/client-$name.png"
}
# The sign-in board closes with its cross; the menu behind shows the hero preview.
shot menu content --scene ManueScene --click $((w * 1150 / 1280)),$((h * 100 / 720))@0.5 --at 1.5 &
# Free roam opens the hero choice.
shot heroes content --scene ManueScene --click $((w * 1150 / 1280)),$((h * 100 / 720))@0.5 \
  --click $((w * 1060 / 1280)),$((h * 190 / 720))@1 --at 2 &
shot street content --scene GameScene --at 3 &
shot flying iron --scene GameScene --at 3 &
shot air content --scene ShotAir --at 3 &
wait
shot fight content --scene SurvivalScene3 --mode siege --at 24 &
shot mech content --scene ShotMech --at 2 &
shot siege content --scene ShotSiege --mode siege --at 22 &
wait
