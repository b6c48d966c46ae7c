#!/usr/bin/env python3
"""Writes content/scenes/SurvivalScene3.json: the siege arena that the menu's new-game button opens.

A walled square yard with scattered cover, road points along the walls where the crime-level spawner brings
its force in, and the hero's spot in the middle. The spawner carries the siege controller, so the crime level
is held at its top and the largest force keeps coming until the hero falls. The screens (HUD, end panels,
loader) are the game's own templates. Run it again after changing the layout; the output is checked in.
"""
import json
import os
import random

from gen_arena_scene import box, joystick, renderer, road_point

SIZE = 120       # side of the yard
WALL = 6         # height of the wall round it
rng = random.Random(3)  # the layout is fixed; the generator only saves typing

COLOURS = {
    "ground": [0.36, 0.35, 0.31, 1],
    "wall": [0.5, 0.47, 0.42, 1],
    "cover": [0.42, 0.44, 0.4, 1],
}


def walls():
    h = SIZE / 2
    # The yard is the play area: the flying hero stops over the walls too, and the client draws the country
    # round them.
    area = {"type": "PlayArea", "fields": {"halfSize": h, "ceiling": 120, "countrySeed": 3}}
    return {"name": "Walls", "behaviours": [area], "children": [
        box("Wall_N", [0, WALL / 2, h + 1], [SIZE + 4, WALL, 2], COLOURS["wall"], tag="Building"),
        box("Wall_S", [0, WALL / 2, -h - 1], [SIZE + 4, WALL, 2], COLOURS["wall"], tag="Building"),
        box("Wall_E", [h + 1, WALL / 2, 0], [2, WALL, SIZE], COLOURS["wall"], tag="Building"),
        box("Wall_W", [-h - 1, WALL / 2, 0], [2, WALL, SIZE], COLOURS["wall"], tag="Building"),
    ]}


def cover():
    out = []
    spots = [(x, z) for x in (-36, -12, 12, 36) for z in (-36, -12, 12, 36) if abs(x) + abs(z) > 24]
    for n, (x, z) in enumerate(spots):
        w, d = rng.choice([(4, 2), (2, 4), (3, 3)])
        out.append(box(f"Cover_{n:02d}", [x + rng.uniform(-3, 3), 1.2, z + rng.uniform(-3, 3)], [w, 2.4, d],
                       COLOURS["cover"], tag="Building"))
    return {"name": "Cover", "children": out}


def enemy_roads():
    edge = SIZE / 2 - 4
    points = []
    for i, s in enumerate((-40, -15, 15, 40)):
        points += [road_point(f"North_{i}", s, edge), road_point(f"South_{i}", s, -edge),
                   road_point(f"East_{i}", edge, s), road_point(f"West_{i}", -edge, s)]
    return {"name": "EnemyRoads", "children": points}


def spawner():
    # Soldiers per crime level 1..5; the siege raises the top level to 7 soldiers and 3 armoured cars.
    kinds = [("普通敌人", "Soldier", [3, 4, 5, 6, 6]), ("RPG敌人", None, [0, 0, 0, 0, 0]),
             ("装甲车", "ArmoredCar", [0, 1, 1, 2, 2]), ("武装直升机", "Helicopter", [0, 0, 1, 1, 1]),
             ("坦克", "Tank", [0, 0, 0, 1, 1])]
    levels = []
    for lv in range(5):
        levels.append({"guiltyLv": lv + 1, "bornE": [
            {"info": k, "enemyType": f"template:{t}" if t else None, "enemyTypeIndex": n[lv], "enemyTypeS": k}
            for k, t, n in kinds]})
    return {
        "name": "BornEnemySystem",
        "behaviours": [
            {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
            {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".", "enemysInfo": {"bornEnemyInfo": levels, "timeJudgeEnemtCount": 5}}},
            {"type": "ForEverCtrl"},
        ],
    }


def scene():
    objects = [
        box("Ground", [0, -0.5, 0], [SIZE + 8, 1, SIZE + 8], COLOURS["ground"], tag="Ground", layer=7),
        walls(),
        cover(),
        enemy_roads(),
        spawner(),
        {"name": "PhysicsRules", "behaviours": [{"type": "IgnoreLayerCollisions", "fields": {"pairs": [{"a": 9, "b": 9}]}}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 14, -18], "rotation": [35, 0, 0],
         "behaviours": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        # The hero's spot in the middle of the yard: the configured build comes in here.
        {"name": "Player", "tag": "Player", "position": [0, 0, 0], "behaviours": [{"type": "HeroBorn"}]},
        {"name": "GameUI", "template": "GameUI"},
        {"name": "Canvas_Secound", "template": "Canvas_Secound"},
        {"name": "OrvelLoadScene", "template": "OrvelLoadScene"},
    ]
    return {"objects": objects}


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "content", "scenes", "SurvivalScene3.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(path)
