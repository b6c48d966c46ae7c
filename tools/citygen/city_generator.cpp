#include "city_generator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace citygen {

using Json = nlohmann::json;

namespace {

// A small generator of our own (splitmix64), so the city does not depend on a library's distributions.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }
  float Range(float lo, float hi) { return lo + float(Unit()) * (hi - lo); }
  int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// Two decimals are plenty for a city and keep the file small and stable.
double R(float v) {
  double r = std::round(double(v) * 100.0) / 100.0;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}
Json V(float x, float y, float z) { return Json::array({R(x), R(y), R(z)}); }

struct Obj {
  Json j = Json::object();
  explicit Obj(std::string name) { j["name"] = std::move(name); }
  Obj& Tag(const std::string& t) { j["tag"] = t; return *this; }
  Obj& Layer(int l) { j["layer"] = l; return *this; }
  Obj& Inactive() { j["active"] = false; return *this; }
  Obj& At(float x, float y, float z) { j["position"] = V(x, y, z); return *this; }
  Obj& Turn(float yaw) { if (yaw != 0) j["rotation"] = V(0, yaw, 0); return *this; }
  Obj& Scale(float x, float y, float z) { j["scale"] = V(x, y, z); return *this; }
  Obj& Template(const std::string& t) { j["template"] = t; return *this; }
  Obj& Add(const std::string& type, Json fields = Json::object()) {
    Json b = {{"type", type}};
    if (!fields.empty()) b["fields"] = std::move(fields);
    j["behaviours"].push_back(std::move(b));
    return *this;
  }
  // A drawn primitive with one material.
  Obj& Draw(const std::string& primitive, const std::string& material) {
    return Add("MeshRenderer", {{"primitive", primitive}, {"materials", Json::array({material})}});
  }
  // A unit box collider (the object's scale sizes it); navArea as the mesh should treat it.
  Obj& Solid(const std::string& navArea = "Auto") {
    Json f = Json::object();
    if (navArea != "Auto") f["navArea"] = navArea;
    return Add("BoxCollider", f);
  }
  Obj& Child(Obj c) { j["children"].push_back(std::move(c.j)); return *this; }
  Obj& Child(Json c) { j["children"].push_back(std::move(c)); return *this; }
};

constexpr int kGroundLayer = 7;  // surfaces the hero flies over and the navigation mesh walks on
constexpr int kBuildingLayer = 11;  // what the helicopters' rays see as buildings, to climb over and circle above

struct Rect {
  float x0, z0, x1, z1;
  float cx() const { return (x0 + x1) / 2; }
  float cz() const { return (z0 + z1) / 2; }
};

class City {
 public:
  explicit City(const CitySettings& s) : s_(s), dice_(s.seed) {}

  Json Build() {
    Json objects = Json::array();
    objects.push_back(Camera().j);
    objects.push_back(Hero().j);
    objects.push_back(Streets().j);
    objects.push_back(Districts().j);
    objects.push_back(Traffic().j);
    objects.push_back(EnemySpawner().j);
    objects.push_back(Missions().j);
    objects.push_back(Races().j);
    objects.push_back(FreeModeContent().j);
    objects.push_back(Mech().j);
    // The screens are authored apart from the city and joined here: the HUD, the end panels and the loader.
    objects.push_back(Json{{"name", "GameUI"}, {"template", "GameUI"}});
    objects.push_back(Json{{"name", "OrvelLoadScene"}, {"template", "OrvelLoadScene"}});
    objects.push_back(Json{{"name", "Canvas_Secound"}, {"template", "Canvas_Secound"}});
    return Json{{"objects", std::move(objects)}};
  }

 private:
  // --- grid ---
  float Half() const { return s_.blocks * s_.blockPitch / 2; }
  float Line(int k) const { return -Half() + k * s_.blockPitch; }
  float RoadHalf() const { return s_.roadWidth / 2; }
  float Corridor() const { return RoadHalf() + s_.sidewalkWidth; }  // street centre to block edge
  Rect Block(int i, int j) const {
    return {Line(i) + Corridor(), Line(j) + Corridor(), Line(i + 1) - Corridor(), Line(j + 1) - Corridor()};
  }
  int Districts1D() const { return (s_.blocks + s_.districtBlocks - 1) / s_.districtBlocks; }
  int Mid() const { return s_.blocks / 2; }

  enum class Use { Buildings, Plaza, Park, CarPark };
  Use BlockUse(int i, int j) const {
    int m = Mid();
    if ((i == m - 1 || i == m) && (j == m - 1 || j == m)) return Use::Plaza;
    if ((i == m - 6 || i == m - 5) && (j == m + 4 || j == m + 5)) return Use::Park;
    if (i == m + 4 && j == m - 6) return Use::CarPark;
    return Use::Buildings;
  }
  Rect PlazaRect() const {
    int m = Mid();
    return {Block(m - 1, m - 1).x0, Block(m - 1, m - 1).z0, Block(m, m).x1, Block(m, m).z1};
  }
  Rect ParkRect() const {
    int m = Mid();
    return {Block(m - 6, m + 4).x0, Block(m - 6, m + 4).z0, Block(m - 5, m + 5).x1, Block(m - 5, m + 5).z1};
  }
  Rect CarParkRect() const { return Block(Mid() + 4, Mid() - 6); }
  // A small city (tests build them) may be too small for the park and the car park.
  bool HasPark() const { return Mid() - 6 >= 0 && Mid() + 5 < s_.blocks; }
  bool HasCarPark() const { return Mid() - 6 >= 0 && Mid() + 4 < s_.blocks; }

  // --- the view and the hero ---
  Obj Camera() {
    // The view: the camera target, its rig and the camera are authored with the screens (template
    // "GameCamera"), so every scene that plays the hero frames it the same way.
    Obj o("GameCamera");
    o.Template("GameCamera");
    return o;
  }
  Obj Hero() {
    // The hero's spot: HeroBorn brings in the build the configuration selects when the scene wakes, and
    // everything authored against this object (streaming, the population switches) then follows the hero.
    Obj o("Player");
    o.Tag("Player").At(0, 0, 0);
    if (s_.heroBorn) o.Add("HeroBorn");
    return o;
  }

  // --- the city's edge: play keeps to the square out to the far side of the last street, and the client
  // draws the country beyond it. No object and no collider is added for it, so nothing in play changes. ---
  Json PlayAreaFields() const {
    return {{"center", Json::array({0, 0})},
            {"halfSize", R(Half() + RoadHalf())},
            {"ceiling", kCeiling},
            {"countrySeed", int(s_.seed % 100000)}};
  }
  // High over the tallest tower (about 115 m), low enough that the city still reads from up there.
  static constexpr float kCeiling = 400;

  // --- always present: the street surfaces the traffic and the navigation mesh need ---
  Obj Streets() {
    Obj city("City");
    city.Add("CityNavigation", {{"cellSize", 0.8f}, {"tileSize", 64}});
    city.Add("PlayArea", PlayAreaFields());
    Obj roads("Streets");
    // Each street is laid block by block: a collider as long as the whole city is too long for the
    // physics' sweeps, which then miss it and let a walker sink into the road.
    for (int k = 0; k <= s_.blocks; ++k)
      for (int j = 0; j < s_.blocks; ++j) {
        float from = Line(j) - (j == 0 ? RoadHalf() : 0);
        float to = Line(j + 1) + (j == s_.blocks - 1 ? RoadHalf() : 0);
        float mid = (from + to) / 2, len = to - from;
        // "Road" is the name bullets pass over.
        Obj along("Road");
        along.Tag("Ground").Layer(kGroundLayer).At(Line(k), -0.25f, mid).Scale(s_.roadWidth, 0.5f, len);
        along.Solid().Draw("Cube", "Asphalt");
        roads.Child(along);
        Obj across("Road");
        across.Tag("Ground").Layer(kGroundLayer).At(mid, -0.24f, Line(k)).Scale(len, 0.5f, s_.roadWidth);
        across.Solid().Draw("Cube", "Asphalt");
        roads.Child(across);
      }
    city.Child(roads);
    Obj walks("Sidewalks");
    for (int i = 0; i < s_.blocks; ++i)
      for (int j = 0; j < s_.blocks; ++j) {
        Rect b = Block(i, j);
        float w = s_.sidewalkWidth;
        float outer = b.x1 - b.x0 + 2 * w;
        auto strip = [&](float x, float z, float sx, float sz) {
          Obj o("Sidewalk");
          o.Tag("Ground").Layer(kGroundLayer).At(x, -0.23f, z).Scale(sx, 0.5f, sz);
          o.Solid().Draw("Cube", "Concrete");
          walks.Child(o);
        };
        strip(b.cx(), b.z0 - w / 2, outer, w);
        strip(b.cx(), b.z1 + w / 2, outer, w);
        strip(b.x0 - w / 2, b.cz(), w, b.z1 - b.z0);
        strip(b.x1 + w / 2, b.cz(), w, b.z1 - b.z0);
      }
    city.Child(walks);
    // The open places are walkable ground of their own (missions and the siege stand there).
    auto place = [&](const char* name, Rect r, const char* material) {
      Obj o(name);
      o.Tag("Ground").Layer(kGroundLayer).At(r.cx(), -0.23f, r.cz()).Scale(r.x1 - r.x0, 0.5f, r.z1 - r.z0);
      o.Solid().Draw("Cube", material);
      return o;
    };
    Obj places("OpenPlaces");
    places.Child(place("Plaza", PlazaRect(), "Paving"));
    if (HasPark()) places.Child(place("Park", ParkRect(), "Grass"));
    if (HasCarPark()) places.Child(place("CarPark", CarParkRect(), "Asphalt"));
    city.Child(places);
    return city;
  }

  // --- streamed: what stands on the blocks, grouped by district ---
  Obj Districts() {
    Obj root("CityDistricts");
    root.Add("DynamicLoadScene", {{"player", "/Player"},
                                  {"disHide", s_.districtHideDistance},
                                  {"disShow", s_.districtHideDistance}});
    int n = Districts1D();
    for (int dx = 0; dx < n; ++dx)
      for (int dz = 0; dz < n; ++dz) root.Child(District(dx, dz));
    return root;
  }

  Obj District(int dx, int dz) {
    int i0 = dx * s_.districtBlocks, j0 = dz * s_.districtBlocks;
    int i1 = std::min(s_.blocks, i0 + s_.districtBlocks), j1 = std::min(s_.blocks, j0 + s_.districtBlocks);
    // The district's own object stands at the middle of its middle block: a fountain whose renderer is
    // the one the streaming fades (a part without a renderer would never be switched off).
    Rect mid = Block((i0 + i1 - 1) / 2, (j0 + j1 - 1) / 2);
    float ox = mid.cx(), oz = mid.cz();
    Obj d("District_" + std::to_string(dx) + "_" + std::to_string(dz));
    d.At(ox, 0, oz).Draw("Cylinder", "Concrete");
    Obj blocks("Blocks");
    Obj marks("Crossings");
    Obj props("Props");
    for (int i = i0; i < i1; ++i)
      for (int j = j0; j < j1; ++j) {
        Use use = BlockUse(i, j);
        if (use == Use::Buildings) blocks.Child(BuildingBlock(i, j, ox, oz));
        Rect b = Block(i, j);
        // Telegraph poles at two corners of each block's sidewalk: props the melee hero picks up.
        for (int c = 0; c < 2; ++c) {
          float x = c ? b.x1 + 1 : b.x0 - 1, z = c ? b.z0 - 1 : b.z1 + 1;
          Obj pole("TelegraphPole");
          pole.At(x - ox, 4, z - oz).Scale(0.3f, 4, 0.3f).Draw("Cylinder", "Wood");
          pole.Add("CapsuleCollider", {{"radius", 0.5f}, {"height", 2}}).Add("ArticlesTag", {{"articlesType", "电线杆"}});
          props.Child(pole);
        }
        // Zebra crossings on the four approaches of the intersection at the block's lower corner.
        float ix = Line(i), iz = Line(j);
        float off = Corridor() - s_.sidewalkWidth / 2;
        for (int a = 0; a < 4; ++a) {
          float x = ix + (a == 0 ? off : a == 1 ? -off : 0), z = iz + (a == 2 ? off : a == 3 ? -off : 0);
          Obj cross("Crossing");
          cross.At(x - ox, 0.01f, z - oz).Turn(a < 2 ? 0 : 90).Scale(2.5f, 0.02f, s_.roadWidth - 1);
          cross.Draw("Cube", "Crossing");
          marks.Child(cross);
        }
      }
    // Coin bursts on two sidewalk corners of the district; they stay until the hero runs through them.
    Obj coins("Coins");
    for (int c = 0; c < 2; ++c) {
      Rect b = Block(c ? i1 - 1 : i0, c ? j0 : j1 - 1);
      float x = c ? b.x0 - 2 : b.x1 + 2, z = c ? b.z1 + 2 : b.z0 - 2;
      coins.Child(Obj("MoneyBurst").Template("MoneyBurst").At(x - ox, 1, z - oz));
    }
    d.Child(blocks).Child(marks).Child(props).Child(coins);
    Rect park = ParkRect(), lot = CarParkRect();
    if (HasPark() && Inside(park.cx(), park.cz(), i0, j0, i1, j1)) d.Child(Park(ox, oz));
    if (HasCarPark() && Inside(lot.cx(), lot.cz(), i0, j0, i1, j1)) d.Child(CarPark(ox, oz));
    return d;
  }
  bool Inside(float x, float z, int i0, int j0, int i1, int j1) const {
    return x >= Line(i0) && x < Line(i1) && z >= Line(j0) && z < Line(j1);
  }

  Obj BuildingBlock(int i, int j, float ox, float oz) {
    Rect b = Block(i, j);
    Obj block("Block_" + std::to_string(i) + "_" + std::to_string(j));
    block.At(b.cx() - ox, 0, b.cz() - oz);
    // The block's ground: drawn and stood on, left out of the navigation mesh (only streets and
    // sidewalks are walked).
    Obj ground("BlockGround");
    ground.Tag("Ground").Layer(kGroundLayer).At(0, -0.22f, 0).Scale(b.x1 - b.x0, 0.5f, b.z1 - b.z0);
    ground.Solid("Ignore").Draw("Cube", "Pavement");
    block.Child(ground);
    // Lots: the whole block, two halves or four quarters; each holds one building.
    float in = s_.setback;
    Rect usable{b.x0 + in, b.z0 + in, b.x1 - in, b.z1 - in};
    std::vector<Rect> lots;
    int pattern = dice_.Below(4);
    float sx = usable.cx(), sz = usable.cz();
    if (pattern == 0) lots = {usable};
    else if (pattern == 1) lots = {{usable.x0, usable.z0, sx - 2, usable.z1}, {sx + 2, usable.z0, usable.x1, usable.z1}};
    else if (pattern == 2) lots = {{usable.x0, usable.z0, usable.x1, sz - 2}, {usable.x0, sz + 2, usable.x1, usable.z1}};
    else lots = {{usable.x0, usable.z0, sx - 2, sz - 2}, {sx + 2, usable.z0, usable.x1, sz - 2},
                 {usable.x0, sz + 2, sx - 2, usable.z1}, {sx + 2, sz + 2, usable.x1, usable.z1}};
    // Taller towers toward the middle of the city.
    float centre = 1 - std::min(1.0f, std::hypot(b.cx(), b.cz()) / Half());
    for (const Rect& lot : lots) {
      float shrinkX = dice_.Range(0, (lot.x1 - lot.x0) * 0.25f), shrinkZ = dice_.Range(0, (lot.z1 - lot.z0) * 0.25f);
      float w = lot.x1 - lot.x0 - shrinkX, dpt = lot.z1 - lot.z0 - shrinkZ;
      float h = dice_.Range(8, 25) + centre * centre * dice_.Range(10, 90);
      double roll = dice_.Unit();
      const char* tag = roll < 0.1 ? "BuildingCanDestory" : roll < 0.16 ? "BuildingCanBroken" : "Building";
      const char* material = h > 45 ? "Glass" : dice_.Chance(0.5) ? "Concrete" : "Plaster";
      // Nothing walkable lies under a building, so the mesh keeps out of it without cutting it out.
      Obj bld("Building");
      bld.Tag(tag).Layer(kBuildingLayer).At(lot.cx() - b.cx(), h / 2, lot.cz() - b.cz()).Scale(w, h, dpt);
      bld.Solid("Ignore").Draw("Cube", material);
      block.Child(bld);
    }
    return block;
  }

  Obj Park(float ox, float oz) {
    Rect p = ParkRect();
    Obj park("ParkTrees");
    Dice d(s_.seed * 31 + 7);
    for (int t = 0; t < 40; ++t) {
      float x = d.Range(p.x0 + 6, p.x1 - 6), z = d.Range(p.z0 + 6, p.z1 - 6);
      // Keep a clear lawn in the middle for the crowd and the mech.
      if (std::fabs(x - p.cx()) < 35 && std::fabs(z - p.cz()) < 35) continue;
      Obj tree("Tree");
      tree.At(x - ox, 0, z - oz);
      Obj trunk("Trunk");
      trunk.At(0, 2, 0).Scale(0.6f, 2, 0.6f).Draw("Cylinder", "Wood");
      trunk.Add("CapsuleCollider", {{"radius", 0.5f}, {"height", 2}});
      Obj crown("Crown");
      crown.At(0, 5.5f, 0).Scale(5, 5, 5).Draw("Sphere", "Leaves");
      tree.Child(trunk).Child(crown);
      park.Child(tree);
    }
    return park;
  }

  Obj CarPark(float ox, float oz) {
    Rect p = CarParkRect();
    Obj lot("ParkedCars");
    Dice d(s_.seed * 17 + 3);
    const char* paints[] = {"CarRed", "CarBlue", "CarWhite", "CarYellow"};
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 12; ++col) {
        if (d.Chance(0.35)) continue;  // free bays
        float x = p.x0 + 8 + col * 6, z = p.z0 + 12 + row * 18;
        Obj car("ParkedCar");
        car.Tag("Vehicle").At(x - ox, 0.75f, z - oz).Scale(2, 1.5f, 4.4f);
        car.Solid().Draw("Cube", paints[d.Below(4)]);
        lot.Child(car);
      }
    return lot;
  }

  // --- traffic and pedestrians ---
  // A closed loop through rectangle corners, with waypoints no farther apart than the spacing.
  std::vector<std::pair<float, float>> Loop(const std::vector<std::pair<float, float>>& corners) const {
    std::vector<std::pair<float, float>> pts;
    for (size_t c = 0; c < corners.size(); ++c) {
      auto [ax, az] = corners[c];
      auto [bx, bz] = corners[(c + 1) % corners.size()];
      float len = std::hypot(bx - ax, bz - az);
      int steps = std::max(1, int(std::ceil(len / s_.waypointSpacing)));
      for (int k = 0; k < steps; ++k) pts.push_back({ax + (bx - ax) * k / steps, az + (bz - az) * k / steps});
    }
    return pts;
  }
  // Clockwise seen from above (x to the right, z up the page); reversed for counter-clockwise.
  static std::vector<std::pair<float, float>> Corners(Rect r, bool clockwise) {
    std::vector<std::pair<float, float>> c = {{r.x0, r.z1}, {r.x1, r.z1}, {r.x1, r.z0}, {r.x0, r.z0}};
    if (!clockwise) std::reverse(c.begin(), c.end());
    return c;
  }

  // Every street carries one lane each way and traffic keeps to the right: loops around 2 x 2 blocks
  // run clockwise on the lane next to the blocks, loops around the 2 x 2 blocks offset by one run
  // counter-clockwise on the far lane; together they use every lane of every street but the city's edge,
  // and cars go straight through the intersections in the middle of each side.
  Obj Lanes() {
    Obj cars("Traffic_Car");
    cars.Add("BornNpcPos", {{"distance", s_.laneGroupDistance}, {"play", "/Player"}});
    float lane = s_.roadWidth / 4;
    int index = 0;
    for (int start = 0; start <= 1; ++start)
      for (int i = start; i + 2 <= s_.blocks; i += 2)
        for (int j = start; j + 2 <= s_.blocks; j += 2) {
          bool inner = start == 0;
          float g = inner ? lane : -lane;
          Rect r{Line(i) + g, Line(j) + g, Line(i + 2) - g, Line(j + 2) - g};
          cars.Child(Lane(index++, r, inner));
        }
    return cars;
  }

  Obj Lane(int index, Rect r, bool clockwise) {
    static const char* bodies[] = {"template:TrafficCar_Sedan_Red", "template:TrafficCar_Sedan_White",
                                   "template:TrafficCar_Van_Blue", "template:TrafficCar_Van_White",
                                   "template:TrafficCar_Taxi_Yellow", "template:TrafficCar_Sedan_Blue"};
    Obj o("TrafficSystem_Car (" + std::to_string(index) + ")");
    o.At(r.cx(), 0, r.cz());
    o.Add("TrafficSystem_Car", {{"Car", Json::array({bodies[dice_.Below(6)]})}});
    Obj way("_01");
    auto pts = Loop(Corners(r, clockwise));
    for (size_t k = 0; k < pts.size(); ++k) {
      auto [x, z] = pts[k];
      auto [nx, nz] = pts[(k + 1) % pts.size()];
      float yaw = std::atan2(nx - x, nz - z) * 57.29578f;
      // A waypoint is a lane arrow painted on the road: its renderer tells whether the camera sees it.
      Obj p("Point (" + std::to_string(k) + ")");
      p.At(x - r.cx(), 0.01f, z - r.cz()).Turn(yaw).Scale(0.3f, 0.02f, 3).Draw("Cube", "LaneMark").Add("RoadPoint");
      way.Child(p);
    }
    o.Child(way).Child(Obj("Car"));
    return o;
  }

  // Walkers patrol the sidewalk round one block in four.
  void Footpaths(Obj& npcs) {
    int index = 0;
    float w = s_.sidewalkWidth / 2;
    for (int i = 1; i < s_.blocks; i += 2)
      for (int j = 1; j < s_.blocks; j += 2) {
        if (BlockUse(i, j) != Use::Buildings || (i + j) % 4 != 2) continue;
        Rect b = Block(i, j);
        Rect r{b.x0 - w, b.z0 - w, b.x1 + w, b.z1 + w};
        Obj o("TrafficSystem_NPC (" + std::to_string(index++) + ")");
        o.At(r.cx(), 0, r.cz());
        // Walkers are soldier-type patrols that leave the hero alone unless attacked.
        o.Add("TrafficSystem_NPC", {{"npc", Json::array({"template:Walker"})}, {"count", 2}});
        Obj way("_01");
        auto pts = Loop(Corners(r, dice_.Chance(0.5)));
        for (size_t k = 0; k < pts.size(); ++k) {
          Obj p("Point (" + std::to_string(k) + ")");
          p.At(pts[k].first - r.cx(), 0.01f, pts[k].second - r.cz()).Scale(0.5f, 0.02f, 0.5f).Draw("Cube", "Pavement");
          p.Add("RoadPoint");
          way.Child(p);
        }
        o.Child(way).Child(Obj("Npc"));
        npcs.Child(o);
      }
  }

  // Crowd areas: the plaza, the park, and one sidewalk corner in each district.
  void Crowds(Obj& npcs) {
    int index = 0;
    auto area = [&](float cx, float cz, std::vector<std::pair<float, float>> spots) {
      Obj o("BornNpc (" + std::to_string(index++) + ")");
      o.At(cx, 0, cz);
      Json init = Json::array();
      for (auto [x, z] : spots) init.push_back(V(x, 0, z));
      o.Add("BornNpc", {{"initPos", init}, {"bornCount", 8}});
      Obj factory("NPC Factory");
      factory.Add("PedestrianCrowd", {{"pedestrian", "template:Civilian"}, {"pedestrians", "../NPCs"},
                                      {"walkRadius", 40}, {"walkSpeed", 1.4f}});
      o.Child(factory).Child(Obj("NPCs"));
      npcs.Child(o);
    };
    Rect p = PlazaRect();
    area(p.cx(), p.cz(), {{p.x0 + 10, p.z0 + 10}, {p.x1 - 10, p.z0 + 10}, {p.x0 + 10, p.z1 - 10},
                          {p.x1 - 10, p.z1 - 10}, {p.cx() + 20, p.cz()}, {p.cx() - 20, p.cz()}});
    Rect k = ParkRect();
    if (HasPark()) area(k.cx(), k.cz(), {{k.cx() - 20, k.cz()}, {k.cx() + 20, k.cz()}, {k.cx(), k.cz() - 20}, {k.cx(), k.cz() + 20}});
    int n = Districts1D();
    float w = s_.sidewalkWidth / 2;
    for (int dx = 0; dx < n; ++dx)
      for (int dz = 0; dz < n; ++dz) {
        int i = dx * s_.districtBlocks + 1, j = dz * s_.districtBlocks + 1;
        Rect b = Block(i, j);
        area(b.cx(), b.cz(), {{b.x0 - w, b.z0 + 10}, {b.x0 - w, b.z1 - 10}, {b.x1 + w, b.cz()},
                              {b.cx(), b.z0 - w}, {b.cx(), b.z1 + w}});
      }
  }

  Obj Traffic() {
    Obj root("AiBornCenter");
    root.Add("AiBornCenter");
    Obj npcs("Traffic_NPC");
    Obj paths("Footpaths");
    paths.Add("BornNpcPos", {{"distance", s_.laneGroupDistance}, {"play", "/Player"}});
    Footpaths(paths);
    Obj crowds("Crowds");
    crowds.Add("BornNpcPos", {{"distance", s_.crowdGroupDistance}, {"play", "/Player"}});
    Crowds(crowds);
    npcs.Child(paths).Child(crowds);
    root.Child(npcs).Child(Lanes());
    return root;
  }

  // --- enemies ---
  // What the crime-level spawner keeps alive per crime level 1 to 5. Only soldiers so far: the armoured
  // car, helicopter and tank counts are raised once their templates exist.
  static Json EnemyLevels() {
    const char* kinds[] = {"普通敌人", "RPG敌人", "装甲车", "武装直升机", "坦克"};
    // Kept alive per crime level 1..5, by kind: soldiers, rocket soldiers (never spawned), armoured cars,
    // helicopters, tanks.
    const char* templates[] = {"template:Soldier", nullptr, "template:ArmoredCar", "template:Helicopter", "template:Tank"};
    const int counts[5][5] = {{3, 0, 0, 0, 0}, {5, 0, 1, 0, 0}, {7, 0, 1, 1, 0}, {9, 0, 2, 1, 1}, {12, 0, 2, 2, 1}};
    Json levels = Json::array();
    for (int l = 0; l < 5; ++l) {
      Json born = Json::array();
      for (int k = 0; k < 5; ++k)
        born.push_back({{"info", kinds[k]}, {"enemyType", templates[k] ? Json(templates[k]) : Json()},
                        {"enemyTypeIndex", counts[l][k]}, {"enemyTypeS", kinds[k]}});
      levels.push_back({{"guiltyLv", l + 1}, {"bornE", born}});
    }
    return {{"bornEnemyInfo", levels}, {"timeJudgeEnemtCount", 5}};
  }

  // The crime-level spawner and its road points: one at every intersection, painted as a manhole so
  // that the camera's view of it can be told.
  Obj EnemySpawner() {
    Obj o("BornEnemySystem");
    o.Add("TrafficSystem_Enemy", {{"bornTraffic", "TrafficSystem_Enemy/RoadPoints"}});
    o.Add("BornEnemySystem", {{"bornEnemyTrans", "."}, {"enemysInfo", EnemyLevels()}});
    o.Add("ForEverCtrl");  // the siege: acts only in that mode
    Obj picker("TrafficSystem_Enemy");
    Obj points("RoadPoints");
    for (int i = 0; i <= s_.blocks; ++i)
      for (int j = 0; j <= s_.blocks; ++j) {
        Obj p("RoadPoint_" + std::to_string(i) + "_" + std::to_string(j));
        p.At(Line(i), 0.01f, Line(j)).Scale(1.2f, 0.02f, 1.2f).Draw("Cylinder", "Manhole").Add("RoadPoint");
        points.Child(p);
      }
    picker.Child(points);
    o.Child(picker);
    // Local squads of soldiers at a few street corners; each has its patrol route and its roster.
    Obj squads("EnemyGroups");
    int m = Mid();
    int spots[][2] = {{m - 4, m - 4}, {m + 3, m + 3}, {m - 7, m + 2}, {m + 6, m - 3}, {m + 1, m - 8}, {m - 2, m + 7}};
    int index = 0;
    for (auto& s : spots) squads.Child(Squad(index++, s[0], s[1]));
    o.Child(squads);
    return o;
  }

  // A squad round one block: "IsBorn" is the route its soldiers patrol, "Npc" their parent, and the
  // road points at the block's corners are where they appear.
  Obj Squad(int index, int i, int j) {
    Rect b = Block(i, j);
    float w = s_.sidewalkWidth / 2;
    Rect r{b.x0 - w, b.z0 - w, b.x1 + w, b.z1 + w};
    Obj o("BornEnemyGroup (" + std::to_string(index) + ")");
    o.At(r.cx(), 0, r.cz());
    Json config = Json::array(), spawnAt = Json::array();
    for (int lv = 0; lv <= 5; ++lv)
      config.push_back({{"lv", lv}, {"enemy", Json::array({"template:Soldier"})}, {"enemyCount", 1 + (lv + 1) / 2}});
    for (int k = 0; k < 4; ++k) spawnAt.push_back("BornPoints/RoadPoint (" + std::to_string(k) + ")");
    o.Add("BornEnemyGroup", {{"bornEnemyConfig", config}, {"roadTaskList", spawnAt}, {"player", "/Player"},
                             {"disPlayerActive", 25}});
    Obj route("IsBorn");
    auto pts = Loop(Corners(r, true));
    for (size_t k = 0; k < pts.size(); ++k) {
      Obj p("Point (" + std::to_string(k) + ")");
      p.At(pts[k].first - r.cx(), 0.01f, pts[k].second - r.cz());
      route.Child(p);
    }
    Obj born("BornPoints");
    auto corners = Corners(Rect{Line(i), Line(j), Line(i + 1), Line(j + 1)}, true);
    for (size_t k = 0; k < corners.size(); ++k) {
      Obj p("RoadPoint (" + std::to_string(k) + ")");
      p.At(corners[k].first - r.cx(), 0.01f, corners[k].second - r.cz()).Scale(1.2f, 0.02f, 1.2f).Draw("Cylinder", "Manhole");
      p.Add("RoadPoint");
      born.Child(p);
    }
    o.Child(route).Child(Obj("Npc")).Child(born);
    return o;
  }

  // --- missions ---
  Obj Missions() {
    // The story missions: the controller at the origin, so a task's place is a point of the city.
    // A city whose tests drive a bare stand-in goes without them: they start the play by moving the hero.
    Obj root("Missions");
    if (s_.heroBorn) root.Add("StoryGameCtrl");
    Rect p = PlazaRect();
    // Moved to each task's place by the story missions, and shown while the hero is on the way.
    Obj target("Mession_01MovePos");
    target.At(p.cx() + 30, 0, p.cz() + 30).Scale(3, 0.1f, 3).Draw("Cylinder", "Marker").Inactive();
    // The mission enemy group's anchor: its "Road" child holds the mission group, "IsBorn" its route.
    Obj anchor("Mession_02Enemy");
    anchor.At(p.cx(), 0, p.cz());
    Obj road("Road");
    Obj route("IsBorn");
    for (int k = 0; k < 4; ++k) {
      float a = k * 1.5707963f;
      Obj pt("Point (" + std::to_string(k) + ")");
      pt.At(std::cos(a) * 30, 0, std::sin(a) * 30);
      route.Child(pt);
    }
    Obj spawn("CarBornTrans");
    spawn.At(0, 0, -60);
    MissionGroup(road);
    road.Child(route).Child(Obj("Npc")).Child(spawn);
    anchor.Child(road);
    root.Child(target).Child(anchor);
    // Places where the siege and the free-mode missions stand: the three open places.
    Obj places("MissionPlaces");
    Rect k = ParkRect(), c = CarParkRect();
    places.Child(Obj("PlazaCentre").At(p.cx(), 0, p.cz()));
    places.Child(Obj("ParkCentre").At(k.cx(), 0, k.cz()));
    places.Child(Obj("CarParkCentre").At(c.cx(), 0, c.cz()));
    root.Child(places);
    return root;
  }

  // A mission's enemy group: switched off until a kill task sets its counts and switches it on. Entry 0
  // is soldiers, entry 1 armoured cars, entry 2 tanks, entry 3 the cars to destroy.
  static void MissionGroup(Obj& road) {
    Json config = Json::array();
    const char* kinds[] = {"template:Soldier", "template:ArmoredCar", "template:Tank", "template:TrafficCar_Sedan_Red"};
    for (int e = 0; e < 4; ++e) config.push_back({{"lv", e}, {"enemy", Json::array({kinds[e]})}, {"enemyCount", 0}});
    road.Inactive();
    road.Add("BornEnemyGroup", {{"isMession", true}, {"bornEnemyConfig", config}, {"carBornTrans", "CarBornTrans"},
                                {"player", "/Player"}});
  }

  // Checkpoint races: switched-off layouts that the race owner clones. Each has its start marker, its
  // cut-in and its checkpoints, only the first checkpoint switched on.
  Obj Races() {
    Obj root("Races");
    Json layouts = Json::array();
    struct Course { int i0, j0, i1, j1; };
    Course courses[] = {{Mid() - 2, Mid() - 2, Mid() + 2, Mid() + 2}, {Mid() - 6, Mid(), Mid(), Mid() + 6},
                        {Mid(), Mid() - 6, Mid() + 6, Mid()}};
    int index = 0;
    for (const Course& c : courses) {
      Obj race("Race_" + std::to_string(++index));
      race.Inactive();
      layouts.push_back("Race_" + std::to_string(index));
      Obj start("MessionStart");
      start.At(Line(c.i0), 1, Line(c.j0) - 8).Scale(8, 2, 8).Add("BoxCollider", {{"isTrigger", true}});
      start.Draw("Cylinder", "Marker").Add("MessionStartItem");
      // The cut-in: its timeline brings the cut-in camera on for 2 s, in which it turns to the first checkpoint.
      Obj cut("TimeLine");
      cut.Inactive();
      cut.Add("PlayableDirector", {{"timeline", "MessionCutIn"}, {"bindings", {{"CutInCamera", "CutInCamera"}}}});
      Obj camera("CutInCamera");
      camera.Inactive().At(Line(c.i0) + 10, 6, Line(c.j0) - 20).Add("Camera", {{"fieldOfView", 60}}).Add("MessionCamerra");
      cut.Child(camera);
      Obj end("MessionEndGroup");
      end.Inactive();
      auto pts = Corners(Rect{Line(c.i0), Line(c.j0), Line(c.i1), Line(c.j1)}, true);
      for (size_t k = 0; k < pts.size(); ++k) {
        Obj cp("Checkpoint (" + std::to_string(k) + ")");
        cp.At(pts[k].first, 2, pts[k].second).Scale(10, 4, 10).Add("BoxCollider", {{"isTrigger", true}});
        cp.Draw("Cylinder", "Marker").Add("MessionEndItem");
        if (k != 0) cp.Inactive();
        end.Child(cp);
      }
      race.Child(start).Child(cut).Child(end);
      root.Child(race);
    }
    root.Add("MoveTartMession", {{"mession", layouts}});
    return root;
  }

  // The scripted mission levels' content, switched off outside the mission mode. Each level object carries
  // its script and the steps it uses (entries it does not use stay empty); all five play on the plaza, a
  // short way from the hero's spot.
  static Json Step(const std::string& info, const std::string& go1 = "", const std::string& go2 = "",
                   const std::string& go3 = "") {
    auto ref = [](const std::string& r) { return r.empty() ? Json() : Json(r); };
    return {{"finishInfo", info}, {"specialGo_01", ref(go1)}, {"specialGo_02", ref(go2)}, {"specialGo_03", ref(go3)}};
  }
  // A holder switched off until its step, with the mission group ("Mession_02Enemy/Road") ready inside it.
  static Obj MissionSquad(const std::string& name, float x, float z, const std::vector<int>& counts) {
    Obj holder(name);
    holder.Inactive().At(x, 0, z);
    Obj anchor("Mession_02Enemy");
    Obj road("Road");
    MissionGroup(road);
    road.j.erase("active");
    auto& config = road.j["behaviours"][0]["fields"]["bornEnemyConfig"];
    for (size_t e = 0; e < counts.size() && e < config.size(); ++e) config[e]["enemyCount"] = counts[e];
    Obj route("IsBorn");
    for (int k = 0; k < 4; ++k) {
      float a = k * 1.5707963f;
      route.Child(Obj("Point (" + std::to_string(k) + ")").At(std::cos(a) * 12, 0, std::sin(a) * 12));
    }
    road.Child(route).Child(Obj("Npc")).Child(Obj("CarBornTrans").At(0, 0, 12));
    anchor.Child(road);
    holder.Child(anchor);
    return holder;
  }
  static Obj Ui(const std::string& name, float x, float y, float w, float h, Json color) {
    Obj o(name);
    o.At(x, y, 0).Add("RectTransform", {{"sizeDelta", Json::array({w, h})}}).Add("Image", {{"color", std::move(color)}});
    return o;
  }
  static Obj Marker(const std::string& name, float x, float z) {
    Obj o(name);
    o.At(x, 0, z).Scale(3, 0.1f, 3).Draw("Cylinder", "Marker");
    return o;
  }

  Obj FreeModeContent() {
    Obj root("FreeModeConfig");
    root.Add("FreeModeConfig");
    const std::string base = "/FreeModeConfig/";
    // The stick hints of the tutorial: an arrow that bobs up or down, and the instruction beside it.
    Obj canvas("GuideCanvas");
    canvas.Add("Canvas");
    Obj arrows("StickHint");
    arrows.At(250, 450, 0).Add("RectTransform", {{"anchorMin", Json::array({0, 0})}, {"anchorMax", Json::array({0, 0})}});
    arrows.Child(Ui("Up", 0, 0, 60, 90, Json::array({1, 0.85, 0.2, 1})).Inactive());
    arrows.Child(Ui("Down", 0, 0, 60, 90, Json::array({1, 0.85, 0.2, 1})).Inactive());
    canvas.Child(arrows);
    canvas.Child(Ui("UpTip", 0, 300, 420, 80, Json::array({0, 0, 0, 0.5})).Inactive());
    canvas.Child(Ui("DownTip", 0, 300, 420, 80, Json::array({0, 0, 0, 0.5})).Inactive());
    root.Child(canvas);

    const std::string guide = base + "GuideCanvas/";
    Obj l0("FreeModeGameMession_01");
    l0.Add("FreeModeGameMession_01",
           {{"messionFreeModeConfig",
             Json::array({Step("向上推动摇杆，让英雄前进", guide + "UpTip", "", guide + "StickHint/Up"),
                          Step("向下推动摇杆，让英雄后退", guide + "DownTip", "", guide + "StickHint/Down"),
                          Step("前往标记的地点", "Goal", "", "Guards/Mession_02Enemy/Road")})}});
    l0.Child(Marker("Goal", 0, 25)).Child(MissionSquad("Guards", 0, 25, {0, 0, 0, 0}));
    root.Child(l0);

    Obj l1("FreeModeGameMession_02");
    l1.Add("FreeModeGameMession_02",
           {{"messionFreeModeConfig", Json::array({Step(""), Step(""), Step("消灭广场上的敌人", "Squad", "Place")})}});
    l1.Child(MissionSquad("Squad", 0, 0, {4, 0, 0, 0})).Child(Obj("Place").At(40, 0, 40));
    root.Child(l1);

    // Level 2: the guards of a flag; the flag is the one left when they are down.
    Obj l2("FreeModeGameMession_03");
    l2.Add("FreeModeGameMession_03",
           {{"messionFreeModeConfig", Json::array({Step("击败守卫旗帜的士兵", "Guards", "Guards/Flag")})}});
    Obj guards("Guards");
    guards.Inactive().At(-40, 0, 40);
    for (int k = 0; k < 3; ++k) {
      float a = k * 2.0943951f;
      guards.Child(Obj("Soldier (" + std::to_string(k) + ")").Template("Soldier").At(std::cos(a) * 6, 0, std::sin(a) * 6));
    }
    guards.Child(Marker("Flag", 0, 0));
    l2.Child(guards);
    root.Child(l2);

    // Level 3: the enemy mech comes on to the plaza and fights until it is beaten; its wreck takes its place.
    Obj l3("FreeModeGameMession_04");
    Json steps = Json::array({Step(""), Step(""), Step(""), Step(""), Step("击败机甲", "MissionMech", "MechWreck")});
    l3.Add("FreeModeGameMession_04", {{"messionFreeModeConfig", steps}});
    Obj mech("MissionMech");
    mech.Template("EnemyMech").Inactive().At(40, 0, -40);
    Obj wreck("MechWreck");
    wreck.Inactive().At(40, 0, -40);
    wreck.Child(Obj("Body").At(0, 0.8f, 0).Scale(3, 1.6f, 5).Draw("Cube", "Concrete"));
    l3.Child(mech).Child(wreck);
    root.Child(l3);

    // Level 4 and beyond: the endless group; its counts are set when it starts.
    Obj l4("FreeModeGameMession_05");
    Json endless = Json::array({Step(""), Step(""), Step(""), Step(""), Step(""), Step("消灭所有敌人", "Squad")});
    l4.Add("FreeModeGameMession_05", {{"messionFreeModeConfig", endless}});
    l4.Child(MissionSquad("Squad", -40, -40, {0, 0, 0, 0}));
    root.Child(l4);
    return root;
  }

  // The mech stands parked on the park's lawn for the hero to board (the template carries its tag, seat,
  // guns, feet and damage effects).
  Obj Mech() {
    Rect k = ParkRect();
    Obj o("Mech");
    o.Template("Mech").At(k.cx(), 0, k.cz());
    return o;
  }

  CitySettings s_;
  Dice dice_;
};

}  // namespace

Json GenerateCity(const CitySettings& settings) { return City(settings).Build(); }

// A car body rides on its navigation agent with a body that stays frozen until the car is wrecked; the
// hull child ("CarBody") is what is hit and tagged "Car", and holds the drawn parts and the effects.
Json GenerateCarTemplates() {
  struct Body { const char* name; float w, h, l; float cabinH, cabinL; bool sign; };
  const Body bodies[] = {{"Sedan", 1.9f, 0.8f, 4.4f, 0.6f, 2.2f, false},
                         {"Van", 2.1f, 1.7f, 5.0f, 0.5f, 1.2f, false},
                         {"Taxi", 1.9f, 0.8f, 4.5f, 0.6f, 2.2f, true}};
  struct Paint { const char* body; const char* colour; };
  const Paint paints[] = {{"Sedan", "Red"}, {"Sedan", "White"}, {"Sedan", "Blue"},
                          {"Van", "Blue"},  {"Van", "White"},   {"Taxi", "Yellow"}};
  Json objects = Json::array();
  for (const Paint& p : paints) {
    const Body* b = nullptr;
    for (const Body& x : bodies)
      if (std::string(x.name) == p.body) b = &x;
    std::string paint = std::string("Car") + p.colour;
    Obj car(std::string("TrafficCar_") + p.body + "_" + p.colour);
    car.Add("TrafficCar", {{"defcultSpeed", 7}});
    car.Add("NavMeshAgent", {{"speed", 7}, {"acceleration", 10}, {"angularSpeed", 200}, {"radius", 1.2f},
                             {"height", 1.6f}});
    car.Add("Rigidbody", {{"mass", 1000}, {"constraints", Json::array({"FreezePosition", "FreezeRotation"})}});
    car.Add("Animator", {{"controller", "TrafficCar"}});
    // Heard from where it drives, and gone past a street or two: the mixer fades placed sources with distance.
    car.Add("AudioSource", {{"clip", "EngineCar"}, {"loop", true}, {"volume", 0.15f}, {"spatial", true}});
    float lift = 0.35f;
    Obj hull("CarBody");
    hull.Tag("Car");
    hull.Add("BoxCollider", {{"size", V(b->w, b->h + b->cabinH + 0.2f, b->l)},
                             {"center", V(0, (b->h + b->cabinH + 0.2f) / 2 + 0.1f, 0)}});
    hull.Add("CarCtrl", {{"defcultHP", 100}, {"isShakeBeattack", true}});
    hull.Add("ArticalTag", {{"PosUIOff", V(0, 1, 0)}, {"enemyType", "NPC"}});
    hull.Child(Obj("Body").At(0, lift + b->h / 2, 0).Scale(b->w, b->h, b->l).Draw("Cube", paint));
    hull.Child(Obj("Cabin").At(0, lift + b->h + b->cabinH / 2, -0.2f).Scale(b->w - 0.1f, b->cabinH, b->cabinL)
                   .Draw("Cube", "Glass"));
    if (b->sign) hull.Child(Obj("TaxiSign").At(0, lift + b->h + b->cabinH + 0.12f, -0.2f).Scale(0.6f, 0.25f, 0.3f)
                                .Draw("Cube", "LaneMark"));
    for (int w = 0; w < 4; ++w) {
      float x = (w & 1 ? 1 : -1) * (b->w / 2 - 0.05f), z = (w & 2 ? 1 : -1) * (b->l / 2 - 0.8f);
      Obj wheel("Wheel");
      wheel.At(x, 0.35f, z).Scale(0.7f, 0.12f, 0.7f).Draw("Cylinder", "Tyre");
      wheel.j["rotation"] = V(0, 0, 90);
      hull.Child(wheel);
    }
    // Damage effects by index: smoke, fire, explosion, all off until the car is hurt.
    Obj fx("Expore");
    fx.At(0, lift + b->h, b->l / 2 - 0.8f);
    fx.Child(Obj("Smoke").Inactive().At(0, 0.8f, 0).Scale(1.2f, 1.2f, 1.2f).Draw("Sphere", "Smoke"));
    fx.Child(Obj("Fire").Inactive().At(0, 0.4f, 0).Scale(0.9f, 0.9f, 0.9f).Draw("Sphere", "Fire"));
    fx.Child(Obj("Explosion").Inactive().At(0, 0.5f, 0).Scale(4, 4, 4).Draw("Sphere", "Fire"));
    hull.Child(fx);
    car.Child(hull);
    // The front, from which the car looks for what is in its way (just clear of its own hull).
    car.Child(Obj("Forward").At(0, 0.9f, b->l / 2 + 0.35f));
    car.j["tag"] = "Untagged";
    objects.push_back(car.j);
  }
  return Json{{"objects", std::move(objects)}};
}

namespace {
// Short values on one line, longer ones spread out one entry a line: small enough to keep in the
// repository, and a change to one object shows as a change to its own lines.
void Pretty(const Json& j, int indent, std::string& out) {
  std::string flat = j.dump();
  if (flat.size() + size_t(indent) <= 110 || !j.is_structured()) {
    out += flat;
    return;
  }
  bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  std::string pad(size_t(indent + 1), ' ');
  size_t n = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++n) {
    out += pad;
    if (object) out += Json(it.key()).dump() + ": ";
    Pretty(*it, indent + 1, out);
    out += n + 1 < j.size() ? ",\n" : "\n";
  }
  out += std::string(size_t(indent), ' ') + (object ? "}" : "]");
}
}  // namespace

std::string Dump(const Json& document) {
  std::string out;
  Pretty(document, 0, out);
  return out + "\n";
}

}  // namespace citygen
