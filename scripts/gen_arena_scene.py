#!/usr/bin/env python3
"""Writes content/scenes/ArenaScene.json: the combat test arena.

A 4 x 4 grid of city blocks with primitive buildings, streets 8 wide between them on a walkable floor,
road points along the outer streets for the crime-level spawner, two soldier squads on inner crossings and
the hero (the configured build's template) at the central crossing with the game camera behind it and the
movement joystick on the screen. Run it again after changing the layout; the output is
checked in.
"""
import json
import os
import random

BLOCK = 16       # side of a block
STREET = 8       # width of a street
PITCH = BLOCK + STREET

rng = random.Random(7)  # the layout is fixed; the generator only saves typing

MATERIALS = {
    "ground": [0.32, 0.34, 0.30, 1],
    "road": [0.18, 0.18, 0.2, 1],
    "point": [0.9, 0.6, 0.1, 1],
}
WALLS = [[0.62, 0.58, 0.52, 1], [0.48, 0.52, 0.58, 1], [0.7, 0.66, 0.6, 1], [0.42, 0.4, 0.38, 1]]


def renderer(primitive, color):
    return {"type": "MeshRenderer", "fields": {"primitive": primitive, "materials": [{"color": color}]}}


def box(name, position, size, color, tag=None, layer=None, collider=True):
    o = {"name": name, "position": position, "scale": size, "behaviours": [renderer("Cube", color)]}
    if collider:
        o["behaviours"].append({"type": "BoxCollider"})
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    return o


def street_lines():
    return [-2 * PITCH, -PITCH, 0, PITCH, 2 * PITCH]


def buildings():
    out = []
    centres = [-1.5 * PITCH, -0.5 * PITCH, 0.5 * PITCH, 1.5 * PITCH]
    n = 0
    for bx in centres:
        for bz in centres:
            # Two to four buildings per block, each a box on its own lot.
            lots = [(-4, -4), (4, -4), (-4, 4), (4, 4)]
            rng.shuffle(lots)
            for lx, lz in lots[: rng.randint(2, 4)]:
                h = rng.choice([6, 9, 12, 18, 24])
                w = rng.choice([6, 7])
                out.append(box(f"Building_{n:02d}", [bx + lx, h / 2, bz + lz], [w, h, w], rng.choice(WALLS),
                               tag="Building"))
                n += 1
    return out


def roads():
    out = []
    span = 4 * PITCH + STREET
    for i, s in enumerate(street_lines()):
        out.append({"name": f"RoadX_{i}", "position": [0, 0.02, s], "scale": [span, 0.02, STREET],
                    "behaviours": [renderer("Cube", MATERIALS["road"])]})
        out.append({"name": f"RoadZ_{i}", "position": [s, 0.02, 0], "scale": [STREET, 0.02, span],
                    "behaviours": [renderer("Cube", MATERIALS["road"])]})
    return out


def road_point(name, x, z):
    return {"name": name, "position": [x, 0, z],
            "behaviours": [{"type": "RoadPoint"},
                           {"type": "MeshRenderer", "fields": {"primitive": "Sphere", "materials": [{"color": MATERIALS["point"]}]}}],
            "scale": [0.3, 0.3, 0.3]}


def enemy_roads():
    edge = 2 * PITCH
    points = []
    for i, s in enumerate(street_lines()):
        points.append(road_point(f"North_{i}", s, edge))
        points.append(road_point(f"South_{i}", s, -edge))
        if 0 < i < 4:
            points.append(road_point(f"East_{i}", edge, s))
            points.append(road_point(f"West_{i}", -edge, s))
    return {"name": "EnemyRoads", "children": points}


def squad(name, x, z, counts):
    # The route walks round the crossing; the spawn points sit a block away along the streets.
    route = [[x + 6, 0, z], [x, 0, z + 6], [x - 6, 0, z], [x, 0, z - 6]]
    spawns = [[x + PITCH / 2, 0, z], [x - PITCH / 2, 0, z], [x, 0, z + PITCH / 2], [x, 0, z - PITCH / 2]]
    return {
        "name": name,
        "position": [x, 0, z],
        "behaviours": [{
            "type": "BornEnemyGroup",
            "fields": {
                "disPlayerActive": 25,
                "roadTaskList": [f"Points/Spawn_{i}" for i in range(len(spawns))],
                "bornEnemyConfig": [{"lv": lv, "enemy": ["template:Soldier"], "enemyCount": c} for lv, c in enumerate(counts)],
            },
        }],
        "children": [
            {"name": "IsBorn", "children": [{"name": f"Way_{i}", "position": [p[0] - x, 0, p[2] - z]} for i, p in enumerate(route)]},
            {"name": "Npc"},
            {"name": "Points", "children": [dict(road_point(f"Spawn_{i}", p[0] - x, p[2] - z)) for i, p in enumerate(spawns)]},
        ],
    }


BUILDING_LAYER = 11  # what the helicopters' rays see as buildings (the floor, layer 7, is their ground)


def helicopter_airspace(blocks):
    """Puts the buildings on the layer the helicopters look for, so they climb over roofs and circle above them."""
    for b in blocks:
        b["layer"] = BUILDING_LAYER
    return blocks


def vehicle_templates():
    """The templates of the spawner's vehicle kinds, by its table's kind index."""
    return {2: "template:ArmoredCar", 3: "template:Helicopter", 4: "template:Tank"}


def spawner():
    # Soldiers, armoured cars, helicopters and tanks kept alive per crime level 1..5.
    soldiers = [3, 5, 8, 12, 30]
    cars = [0, 1, 1, 2, 2]
    helicopters = [0, 0, 1, 1, 2]
    tanks = [0, 0, 0, 1, 1]
    levels = []
    for lv in range(5):
        levels.append({"guiltyLv": lv + 1, "bornE": [
            {"info": "普通敌人", "enemyType": "template:Soldier", "enemyTypeIndex": soldiers[lv], "enemyTypeS": "普通敌人"},
            {"info": "RPG敌人", "enemyType": None, "enemyTypeIndex": 0, "enemyTypeS": "RPG敌人"},
            {"info": "装甲车", "enemyType": vehicle_templates()[2], "enemyTypeIndex": cars[lv], "enemyTypeS": "装甲车"},
            {"info": "武装直升机", "enemyType": vehicle_templates()[3], "enemyTypeIndex": helicopters[lv],
             "enemyTypeS": "武装直升机"},
            {"info": "坦克", "enemyType": vehicle_templates()[4], "enemyTypeIndex": tanks[lv], "enemyTypeS": "坦克"},
        ]})
    return {
        "name": "BornEnemySystem",
        "behaviours": [
            {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
            {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".", "enemysInfo": {"bornEnemyInfo": levels, "timeJudgeEnemtCount": 5}}},
        ],
    }


def parked_mech():
    # A mech parked on the south-east crossing, where no squad walks, for the hero to board.
    return {"name": "Mech", "template": "Mech", "position": [PITCH, 0, -PITCH], "rotation": [0, 0, 0]}


def joystick():
    return {"name": "MoveJoystick", "position": [250, 250, 0], "behaviours": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 300]}},
        {"type": "Image"},
        {"type": "Joystick", "fields": {"handle": "Handle"}}],
        "children": [{"name": "Handle", "behaviours": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
                                                        {"type": "Image"}]}]}


def scene():
    extent = 4 * PITCH + STREET + 8
    objects = [
        box("Ground", [0, -0.5, 0], [extent, 1, extent], MATERIALS["ground"], tag="Ground", layer=7),
        {"name": "Roads", "children": roads()},
        {"name": "Buildings", "children": helicopter_airspace(buildings())},
        enemy_roads(),
        squad("EnemyGroup_NE", PITCH, PITCH, [1, 2, 2, 3, 3, 4]),
        squad("EnemyGroup_SW", -PITCH, -PITCH, [1, 2, 2, 3, 3, 4]),
        spawner(),
        parked_mech(),
        # Enemy hit volumes (layer 9) are not tested against each other.
        {"name": "PhysicsRules", "behaviours": [{"type": "IgnoreLayerCollisions", "fields": {"pairs": [{"a": 9, "b": 9}]}}]},
        # The game camera behind the central crossing, until the camera rig follows the hero.
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -14], "rotation": [30, 0, 0],
         "behaviours": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "Canvas", "behaviours": [{"type": "Canvas"}], "children": [joystick()]},
        # The targeting overlay locks the nearest target, at which the gun hero fires.
        {"name": "Canvas_Secound", "template": "Canvas_Secound"},
        # The hero of the configured build stands at the central crossing, steered by the joystick.
        {"name": "HeroSpawn", "position": [0, 0, 0]},
        {"name": "Hero", "template": "HeroHulk", "position": [0, 1.1, 0],
         "set": {"PlayerCtrl": {"joystick": "/Canvas/MoveJoystick"}}},
    ]
    return {"objects": objects}


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "content", "scenes", "ArenaScene.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(path)
