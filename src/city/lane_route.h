#pragma once
// The route of a lane or footpath (its "_01" child, whose children in order are the waypoints) and the
// spawn point search that cars and walkers share: spawn on the last hidden waypoint before the first
// seen waypoint that follows a hidden one, so that what appears seems to drive or walk into the picture.
#include <string_view>

#include "platform/scene_object.h"

namespace hc {

// Whether a camera sees the waypoint: its road-point marker's flag (a waypoint without a marker falls
// back on its renderer's report, which is what the marker records).
bool WaypointSeen(const SceneObject& waypoint);

// The spawn waypoint's index, or -1. The walk goes from `start` to the last waypoint; `belowLimit` says
// whether the spawner may add one more.
int FindSpawnPoint(const SceneObject& route, size_t start, bool belowLimit);

// A route the spawner can use: it exists and has at least two waypoints. Otherwise one error line naming
// the scene and the spawner's object, and false.
bool CheckRoute(const SceneObject& owner, const SceneObject* route, std::string_view kind);

}  // namespace hc
