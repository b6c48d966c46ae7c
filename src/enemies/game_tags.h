#pragma once
// The tags, object names and layers by which attacks, pickups and triggers recognise what they touched.
// Tags are compared as exact, case-sensitive strings; the spellings are the scene data's own.
namespace hc::Tags {

inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Car = "Car";
inline constexpr const char* NPC = "NPC";
inline constexpr const char* Vehicle = "Vehicle";
inline constexpr const char* IS = "IS";
inline constexpr const char* Bullets = "Bullects";
inline constexpr const char* LiaoJi = "LiaoJi";
inline constexpr const char* WebLine = "Wire";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Building = "Building";
inline constexpr const char* BuildingCanDestory = "BuildingCanDestory";
inline constexpr const char* BuildingCanBroken = "BuildingCanBroken";
inline constexpr const char* Destructible = "Destructible";
inline constexpr const char* Enempty = "Enempty";
inline constexpr const char* FX = "FX";
inline constexpr const char* Target = "Target";

}  // namespace hc::Tags

namespace hc::ObjectNames {

inline constexpr const char* Road = "Road";  // bullets fly through it
inline constexpr const char* Door = "Door";  // never a crosshair target
inline constexpr const char* ArcaneTinyObj = "ArcaneTinyObj(Clone)";

}  // namespace hc::ObjectNames

namespace hc::Layers {

inline constexpr int FlyFloor = 7;       // the floor the flying hero measures its height against; walkable ground
inline constexpr int MechLaser = 8;      // what the mech's laser aims at; player projectiles turn into triggers
inline constexpr int Enemy = 9;          // enemy bodies; a crowd's hit volumes are not tested against each other
inline constexpr int WingmanBullet = 10; // wingman bullets; left out of the crosshair ray
inline constexpr int Building = 11;      // buildings as the helicopters' rays see them

}  // namespace hc::Layers
