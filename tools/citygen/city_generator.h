#pragma once
// The city generator: lays out the open city of "GameScene" (streets, sidewalks, blocks of buildings,
// open places, traffic lanes, footpaths, crowd areas, enemy road points, mission places and streaming
// districts) from a handful of settings. The same settings always give the same file, byte for byte, so
// the checked-in scene can be proved to be the generator's output.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace citygen {

struct CitySettings {
  uint64_t seed = 14;
  int blocks = 20;             // blocks per side of the square grid
  float blockPitch = 100;      // street centre line to street centre line
  float roadWidth = 10;        // two lanes, one each way
  float sidewalkWidth = 4;
  float setback = 2;           // buildings keep this far from the sidewalk
  int districtBlocks = 5;      // a streaming district is this many blocks square
  float waypointSpacing = 25;  // longest gap between two lane waypoints
  float laneGroupDistance = 260;   // lanes and footpaths run while the hero is this near their centre
  float crowdGroupDistance = 180;  // crowd areas likewise
  float districtHideDistance = 600;
  bool heroBorn = true;  // the hero's spot brings in the configured hero (tests may drive a bare stand-in)
};

// The scene file's content ({"objects": [...]}).
nlohmann::json GenerateCity(const CitySettings& settings = {});
// The traffic car templates (a few body types in a few colours) the lanes spawn.
nlohmann::json GenerateCarTemplates();

// The exact text written to disk for a generated document (so tests compare what is checked in).
std::string Dump(const nlohmann::json& document);

}  // namespace citygen
