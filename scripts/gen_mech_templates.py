#!/usr/bin/env python3
"""Writes content/templates/Mech.json and MechMissile.json: the mech in its two roles, its missile and its
gun's salvo missile.

"Mech" is the vehicle the hero boards (tag "IS"); "EnemyMech" is the same machine attacking on its own
(tag "Enemy", layer 9, IsCtrl.isEnemy). Both are written out in full from one description here, so the two
roles cannot drift apart. Run it again after changing the mech; the output is checked in.
"""
import copy
import json
import os

STEEL = [0.45, 0.5, 0.55, 1]


def renderer(primitive, color):
    return {"type": "MeshRenderer", "fields": {"primitive": primitive, "materials": [{"color": color}]}}


def footprint():
    # The effect a step stamps: cloned where it stands under the foot, crushing for its first 0.05 s.
    return {"name": "FootFx", "active": False, "tag": "FX", "position": [0, 0.05, 0],
            "behaviours": [
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.8, 0], "size": [2.4, 1.6, 3.0]}},
                {"type": "ISFootFit", "fields": {"diamage": 800}}],
            "children": [{"name": "Print", "scale": [1.2, 0.04, 1.6],
                          "behaviours": [renderer("Cylinder", [0.3, 0.27, 0.22, 1])]}]}


def launcher(name, x):
    # A shoulder launch point; its children are the waypoints of the missiles' launch flight, up and out.
    return {"name": name, "position": [x, 4.7, -0.4],
            "children": [{"name": "Waypoint0", "position": [0, 1.0, -0.2]},
                         {"name": "Waypoint1", "position": [x * 0.6, 2.5, 0.3]},
                         {"name": "Waypoint2", "position": [x * 0.6, 3.5, 2.0]}]}


def gun():
    return {"name": "Gun", "active": False,
            "behaviours": [{"type": "projectileActor", "fields": {
                "spawnLocator": "FirePoint", "spawnLocatorMuzzleFlare": "FirePoint", "CameraShake": False,
                "bombList": [{"name": "cannon", "bombTemplate": "template:EnemyBullet",
                              "muzzleflare": "template:MuzzleFlash", "min": 900, "max": 1100,
                              "rapidFire": True, "rapidFireCooldown": 0.1},
                             # The salvo's kind: the missiles that fan out over the mech and dive on the
                             # target when the driver launches.
                             {"name": "salvo", "bombTemplate": "template:SalvoMissile",
                              "muzzleflare": "template:MuzzleFlash"}]}}],
            "children": [
                {"name": "Barrel", "position": [0, 0, 0.5], "scale": [0.25, 0.25, 1.0],
                 "behaviours": [renderer("Cube", [0.2, 0.2, 0.22, 1])]},
                {"name": "FirePoint", "position": [0, 0, 1.2]}]}


def mech():
    return {
        "name": "Mech", "tag": "IS",
        "behaviours": [
            # The boarding volume around the machine, and its solid body.
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 2.5, 0], "size": [7, 5, 7]}},
            {"type": "BoxCollider", "fields": {"center": [0, 3.0, 0], "size": [3.2, 4.4, 1.8]}},
            {"type": "Animator", "fields": {"controller": "Mech"}},
            {"type": "IsCtrl", "fields": {
                "leftShootTrans": "LeftShoot", "rightShootTrans": "RightShoot",
                "leftFeiDanTrans": "LeftFeiDan", "rightFeiDanTrans": "RightFeiDan",
                "BullectData": ["template:EnemyMissile", "template:MechMissile"],
                "defcultBlood": 1000, "HP": 1000, "isEnemy": False, "hpCube": "HPCube",
                "leftFootFx": "LeftFoot/FootFx", "rightFootFx": "RightFoot/FootFx"}},
            {"type": "ArticalTag", "fields": {"PosUIOff": [0, 3, 0]}},
            {"type": "MeshRenderer", "fields": {"primitive": "Mesh", "mesh": "mech", "materials": [{"color": STEEL}],
                                                "boundsCenter": [0, 2.7, 0], "boundsSize": [4, 5.4, 2]}},
        ],
        "children": [
            # Where the driver rides: the HUD carries the mech this far below the hero.
            {"name": "Seat", "position": [0, 1.22, 0]},
            {"name": "LeftShoot", "position": [-1.6, 2.4, 0.5], "children": [gun()]},
            {"name": "RightShoot", "position": [1.6, 2.4, 0.5]},
            launcher("LeftFeiDan", -1.0),
            launcher("RightFeiDan", 1.0),
            {"name": "LeftFoot", "position": [-0.7, 0, 0], "children": [footprint()]},
            {"name": "RightFoot", "position": [0.7, 0, 0], "children": [footprint()]},
            {"name": "HPCube", "template": "HPCube", "position": [0, 6.0, 0], "scale": [4.0, 0.3, 0.3]},
        ]}


def enemy_mech():
    o = copy.deepcopy(mech())
    o["name"] = "EnemyMech"
    o["tag"] = "Enemy"
    o["layer"] = 9
    for b in o["behaviours"]:
        if b["type"] == "IsCtrl":
            b["fields"]["isEnemy"] = True
    return o


def missile():
    return {"name": "MechMissile", "tag": "Bullects",
            "behaviours": [
                {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "drag": 2}},
                # Switched on by the mech once the launch flight is over.
                {"type": "BoxCollider", "enabled": False, "fields": {"size": [0.3, 0.3, 0.9]}},
                {"type": "ISBullect", "fields": {"dimage": 100, "bulletIndex": 2}}],
            "children": [
                {"name": "Body", "scale": [0.2, 0.2, 0.8], "behaviours": [renderer("Cylinder", [0.35, 0.35, 0.4, 1])]},
                {"name": "Trail", "tag": "FX", "position": [0, 0, -0.6],
                 "behaviours": [{"type": "ParticleSystem", "fields": {"duration": 2, "loop": True, "startLifetime": 0.4}}]},
                {"name": "Fx_怪死亡爆炸", "tag": "FX", "active": False, "scale": [2, 2, 2],
                 "behaviours": [renderer("Sphere", [1, 0.5, 0.1, 1])]}]}


def salvo_missile():
    # Heavy enough that the salvo's launch pushes fan the missiles out over the mech rather than far off,
    # with the thrust to reach the target within the bullet's two seconds once they are turned on to it.
    return {"name": "SalvoMissile", "tag": "Bullects",
            "behaviours": [
                {"type": "Rigidbody", "fields": {"mass": 5, "useGravity": False, "drag": 0.5}},
                {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.15}},
                {"type": "ExplodingProjectile", "fields": {
                    "impactTemplate": "template:BulletImpact", "particleKillGroup": "Trail", "Missile": True,
                    "LookRotation": True, "projectileSpeed": 60, "projectileSpeedMultiplier": 0.05}}],
            "children": [
                # A slim body along the flight (the cylinder stands on its own axis, turned to lie forward).
                {"name": "Body", "rotation": [90, 0, 0], "scale": [0.14, 0.4, 0.14],
                 "behaviours": [renderer("Cylinder", [0.4, 0.4, 0.45, 1])]},
                {"name": "Trail", "tag": "FX", "position": [0, 0, -0.5], "scale": [0.3, 0.3, 0.3],
                 "behaviours": [{"type": "ParticleSystem", "fields": {"duration": 2, "loop": True, "startLifetime": 0.4}}]}]}


def write(path, objects):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(path)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    templates = os.path.join(root, "content", "templates")
    write(os.path.join(templates, "Mech.json"), [mech(), enemy_mech()])
    write(os.path.join(templates, "MechMissile.json"), [missile(), salvo_missile()])
