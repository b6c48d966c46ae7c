#pragma once
// Checks built content for the parts the enemy behaviours need, so broken content is refused where it is
// read instead of failing quietly in play: a soldier and a helicopter need a gun among their children;
// the crime-level spawner needs a road-point picker with road points and a template for every kind it
// keeps alive; a squad needs spawn points (free mode) or a spawn spot (mission mode) and templates for its
// entries; a mech needs its seat, its gun and its missile. Throws ContentError naming the file and the object.
#include <string>
#include <vector>

namespace hc {

class SceneObject;

void CheckEnemyContent(const std::vector<SceneObject*>& roots, const std::string& fileName);

// Whatever the crosshair can lock (tagged "Enemy" or "Car", with hit points below it) carries a target
// marker of its kind: soldiers Soldier or RocketSoldier, armoured cars ArmoredCar, tanks Tank, helicopters
// Helicopter, passers-by and traffic NPC; a mech any kind but NPC. Without one the gun never turns toward
// it and rockets never leave for it. Throws ContentError naming the file, the object and the kind.
void CheckTargetMarkers(const std::vector<SceneObject*>& roots, const std::string& fileName);

}  // namespace hc
