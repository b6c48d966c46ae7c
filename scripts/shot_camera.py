"""The extra camera the picture scripts (client_shots.sh, edge_shots.sh) place in a copied scene to draw a
view the game's own camera does not reach: at `at`, looking at `target`, drawn over the game's view."""
import math


def camera(at, target):
    dx, dy, dz = (target[i] - at[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return {"name": "ShotCamera", "position": at, "rotation": [pitch, yaw, 0],
            "behaviours": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 900, "depth": 50,
                                                         "backgroundColor": [0.19, 0.3, 0.47, 1]}}]}
