#pragma once
// Cities for the city's scenario tests: made by the city generator itself (a small one runs in a
// fraction of the time of the full city), written where the scenario harness loads fixture scenes.
#include <filesystem>
#include <fstream>
#include <string>

#include "city_generator.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "support/scenario.h"

namespace hc::test {

// 4 x 4 blocks (400 m square), every lane and crowd awake wherever the hero stands.
inline citygen::CitySettings SmallCity() {
  citygen::CitySettings s;
  s.blocks = 4;
  s.districtBlocks = 2;
  s.laneGroupDistance = 1000;
  s.crowdGroupDistance = 1000;
  s.districtHideDistance = 1000;
  s.heroBorn = false;  // the scenarios move a bare stand-in wherever they need the hero
  return s;
}

// The generated scene as a file named `name`.json in a folder of its own.
inline std::string CityFile(const citygen::CitySettings& s, const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("herocity-city-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".json")).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << citygen::Dump(citygen::GenerateCity(s));
  return path;
}

// The scene's hero stand-in, registered as the hero, with a body that cars see and touch.
inline SceneObject* StandInHero(Scenario& s) {
  SceneObject* hero = s.world().FindByName("Player");
  if (!hero) hero = s.world().FindWithTag("Player");  // the shipped city brings in the real hero
  if (!hero) return nullptr;
  s.gm().Player(hero);
  if (!hero->GetBehaviour<BoxCollider>()) {
    auto* body = hero->AddBehaviour<BoxCollider>();
    body->size = {0.8f, 1.8f, 0.8f};
    body->center = {0, 0.9f, 0};
    body->navArea = NavArea::Ignore;
  }
  return hero;
}

// Nothing is seen by any camera (so no spawner spawns on its own).
inline void Blindfold(Scenario& s) {
  for (Camera* c : s.world().FindObjectsOfType<Camera>(true)) c->SetEnabled(false);
}

// Distance from the nearest street centre line of a city with lines every `pitch` from -half.
inline float OffRoad(const Vec3& p, float half, float pitch) {
  auto along = [&](float v) {
    float k = std::round((v + half) / pitch);
    return std::fabs(v + half - k * pitch);
  };
  return std::min(along(p.x), along(p.z));
}

}  // namespace hc::test
