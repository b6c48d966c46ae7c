/*
 * Turns a bare model into a playable hero by adding its behaviours, cloning the configured
 * resource templates under it and wiring the clones into its SkillController. Apply runs in two
 * phases: it first checks the controller, the templates and the gift skill entries, then changes
 * the hero, so the later steps use those pointers without testing them again. The kPlacements
 * table drives both phases. RigModelFile wraps Apply for a model on disk, building it in a
 * temporary world and returning the rigged result as JSON.
 */
#include "hero/hero_rig.h"

#include <string>

#include "enemies/gun.h"
#include "hero/player_ctrl.h"
#include "hero/player_event.h"
#include "hero/prop_carrier.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

namespace {

// Where each resource template goes under the hero.
struct Placement {
  // Used in the error that reports an empty reference, so it should match the member in ref.
  const char* field;
  // A pointer to member lets one table read the reference from whichever Res is passed in, and
  // lets Apply recognise an entry by comparing it.
  ObjectRef Res::*ref;
  Vec3 position;
  Vec3 rotation{0, -1.608f, 0};
  float scale = 1;
  const char* name = nullptr;  // the placed object's name, when the rig sets one
};

// Positions and rotations are local to the hero. A new entry becomes required at once, because
// Apply refuses a configuration that leaves its reference empty; if a skill needs the clone, Apply
// also needs a branch for it.
const Placement kPlacements[] = {
    {"player_2017_Trans", &Res::player_2017_Trans, {-0.217f, 0.594f, 0.517f}, {7.074f, 2.003f, 0}},
    {"rocketTurnPos_Trans", &Res::rocketTurnPos_Trans, {-0.08537019f, 1.51f, -0.522602f}},
    {"onGiftSuperPower_Trans", &Res::onGiftSuperPower_Trans, {-0.01613403f, 1.29f, 0.004550933f}},
    {"yuanQiDan_Trans", &Res::yuanQiDan_Trans, {-0.01402924f, 2.402f, 0.4998016f}},
    {"beamSpawn_Trans", &Res::beamSpawn_Trans, {0.065f, 0.652f, 1.121f}, {0, -1.608f, 0}, 1.5f},
    {"fx_GroundCrack_Blast_01_Trans", &Res::fx_GroundCrack_Blast_01_Trans, {0, 0, 0}, {0, -1.608f, 0}, 1,
     "FX_GroundCrack_Blast_01"},
    {"fx_GroundCrack_Trans", &Res::fx_GroundCrack_Trans, {0, 0, 0}, {0, -1.608f, 0}, 1, "FX_GroundCrack"},
    {"cameraRole_Trans", &Res::cameraRole_Trans, {-0.11f, 1.64f, 1.24f}, {22.209f, 174.981f, 0}, 1, "Camerarole"},
    {"wingman_Trans", &Res::wingman_Trans, {0.00441885f, 1.5f, -0.8702202f}},
};

// Gift skill entries the rig fills: the super power's effect, the energy ball's start, the beam's effect.
constexpr size_t kSuperPowerEntry = 0, kEnergyBallEntry = 1, kBeamEntry = 4;

// Handles come out in child order, so the order of a template's children sets the order of the
// skill's position list.
std::vector<ObjectRef> ChildrenOf(const SceneObject& o) {
  std::vector<ObjectRef> out;
  for (SceneObject* c : o.children()) out.push_back(c->handle());
  return out;
}

// The flying hero's two jets, under its feet; the flight control shows them while the hero climbs.
void AddFlightJets(SceneObject& hero) {
  // The jets mirror each other about the hero's middle. One already present is left untouched, and
  // a new one starts hidden.
  for (const auto& [name, x] : {std::pair{"FlyFX_L", -0.18f}, std::pair{"FlyFX_R", 0.18f}}) {
    if (hero.Find(name)) continue;
    SceneObject* jet = hero.world().CreateObject(name, &hero);
    jet->SetLocalPosition({x, -0.55f, -0.1f});
    jet->SetLocalScale({0.16f, 0.3f, 0.16f});
    auto* flame = jet->AddBehaviour<MeshRenderer>();
    flame->primitive = PrimitiveKind::Cylinder;
    if (MaterialPtr fire = MaterialLibrary::Shared().Find("Fire")) flame->materials = {MaterialRef(fire)};
    jet->SetActive(false);
  }
}

// The melee hero's hands for props: the carrier and the hold point a prop rides in.
void AddPropHands(SceneObject& hero) {
  // An existing hold point or carrier is reused, so rigging again does not add a second one; the
  // hold point's place is set afresh either way.
  SceneObject* hold = hero.Find(PropCarrier::kHoldPoint);
  if (!hold) hold = hero.world().CreateObject(PropCarrier::kHoldPoint, &hero);
  PropCarrier::PlaceHoldPoint(*hold);
  auto* carrier = hero.GetBehaviour<PropCarrier>();
  if (!carrier) carrier = hero.AddBehaviour<PropCarrier>();
  carrier->holdPoint = hold->handle();
}

// The gun hero's special skills: the rocket, the wingman and its ten shots (alternating two looks), and
// the wingmen's birth point, a child of the hero so it travels with it.
constexpr const char* kRocketTemplate = "Rocket";
constexpr const char* kWingmanTemplate = "Wingman";
constexpr const char* kWingmanShotTemplates[] = {"WingmanShot", "WingmanShotBlue"};
constexpr int kWingmanShotCount = 10;
constexpr const char* kRobotBornGroup = "RebortBornGroup";

SceneObject* SpecialSkillTemplate(const SceneObject& hero, const char* name) {
  SceneObject* t = Templates::Shared().Find(name);
  if (!t) log::Error("hero rig of \"{}\": the special skills need the template \"{}\"", hero.name(), name);
  return t;
}

// Checked before the rig changes anything, so a refused hero is left as it was.
bool SpecialSkillTemplatesPresent(const SceneObject& hero) {
  // The tests stop at the first missing template, so one error is logged even when several are
  // absent.
  bool ok = SpecialSkillTemplate(hero, kRocketTemplate) && SpecialSkillTemplate(hero, kWingmanTemplate);
  for (const char* shot : kWingmanShotTemplates) ok = ok && SpecialSkillTemplate(hero, shot);
  return ok;
}

// SpecialSkillTemplatesPresent must have succeeded first: the lookups here are dereferenced
// without a test.
void RigSpecialSkills(SceneObject& hero, SkillController& skills) {
  skills.rocketInfo.rocket = Templates::Shared().Find(kRocketTemplate)->handle();
  skills.wingmanSquadron.robot = {Templates::Shared().Find(kWingmanTemplate)->handle()};
  // Cleared so that the list holds exactly ten shots afterwards, whatever was authored. Even
  // positions take WingmanShot and odd ones WingmanShotBlue, five of each.
  skills.wingmanSquadron.fireList.clear();
  for (int i = 0; i < kWingmanShotCount; ++i)
    skills.wingmanSquadron.fireList.push_back(Templates::Shared().Find(kWingmanShotTemplates[i % 2])->handle());
  SceneObject* group = hero.Find(kRobotBornGroup);
  if (!group) group = hero.world().CreateObject(kRobotBornGroup, &hero);
  group->SetLocalPosition({0, 0, 0});
  skills.wingmanSquadron.robotBornGroup = group->handle();
}

}  // namespace

// Returns false, with an error logged, when a requirement is not met. isHulk selects the melee
// parts (HulkMove and prop hands); otherwise the hero gets jets, rocket and wingmen.
bool HeroRig::Apply(SceneObject& hero, const Res& res, bool isHulk) {
  SkillController* skills = hero.GetBehaviourInChildren<SkillController>(true);
  if (!skills) {
    log::Error(kNoSkillCtrl);
    return false;
  }
  for (const Placement& p : kPlacements) {
    if (!(res.*p.ref).get()) {
      log::Error("hero rig of \"{}\": the configuration's res.{} names no template", hero.name(), p.field);
      return false;
    }
  }
  if (!res.player_2017_Trans.get()->GetBehaviourInChildren<Gun>(true)) {
    log::Error("hero rig of \"{}\": the gun template \"{}\" (res.player_2017_Trans) has no projectileActor",
               hero.name(), res.player_2017_Trans.get()->name());
    return false;
  }
  // The beam's entry, 4, is the highest index written below, so five entries are the least that
  // will do; with four, the write to index 4 would run past the end.
  if (skills->giftSkillInfo.size() <= kBeamEntry) {
    log::Error("hero rig of \"{}\": the skill controller needs at least {} giftSkillInfo entries, has {}", hero.name(),
               kBeamEntry + 1, skills->giftSkillInfo.size());
    return false;
  }

  if (!isHulk && !SpecialSkillTemplatesPresent(hero)) return false;

  // Behaviours already on the model are kept and the missing ones added. The mover's and the
  // body's values below are set in both cases, overriding authored ones.
  if (!hero.GetBehaviour<PlayerCtrl>()) hero.AddBehaviour<PlayerCtrl>();
  if (!hero.GetBehaviour<PlayerEvent>()) hero.AddBehaviour<PlayerEvent>();
  auto* mover = hero.GetBehaviour<CharacterController>();
  if (!mover) mover = hero.AddBehaviour<CharacterController>();
  mover->center = Vec3(0, 0.02f, 0);
  mover->radius = 0.5f;
  mover->height = 2;
  auto* body = hero.GetBehaviour<Rigidbody>();
  if (!body) body = hero.AddBehaviour<Rigidbody>();
  body->mass = 2;
  body->drag = 0;
  body->useGravity = true;
  // A missing HulkMove gives a warning and not a refusal, so the rest of the rig still goes on.
  if (isHulk && !hero.AddBehaviourOfType("HulkMove"))
    log::Warning("hero rig of \"{}\": this build has no HulkMove yet; the melee hero is rigged without combos",
                 hero.name());
  if (isHulk) AddPropHands(hero);

  if (!isHulk) AddFlightJets(hero);

  World& world = hero.world();
  for (const Placement& p : kPlacements) {
    const SceneObject& original = *(res.*p.ref).get();
    SceneObject* placed = world.Clone(original, &hero);
    // The name is what later searches go by: the camera targets look for "Camerarole" under the
    // hero, whatever the template is called.
    placed->SetName(p.name ? p.name : original.name());
    placed->SetLocalPosition(p.position);
    placed->SetLocalEulerAngles(p.rotation);
    placed->SetLocalScale(Vec3(p.scale));

    // The clone is wired by which Res member it came from. The two ground cracks and the camera
    // role match no branch: they are placed and named, and nothing in the skill controller is
    // pointed at them here.
    if (p.ref == &Res::player_2017_Trans) {
      skills->Gun = Handle<Gun>(placed->GetBehaviourInChildren<Gun>(true));
    } else if (p.ref == &Res::rocketTurnPos_Trans) {
      skills->rocketInfo.rocketMovePosList = ChildrenOf(*placed);
    } else if (p.ref == &Res::onGiftSuperPower_Trans) {
      skills->giftSkillInfo[kSuperPowerEntry].skillObject = placed->handle();
    } else if (p.ref == &Res::yuanQiDan_Trans) {
      // The energy ball's clone fills skillInitTrans, a starting place, where the super power and
      // the beam fill skillObject.
      skills->giftSkillInfo[kEnergyBallEntry].skillInitTrans = placed->handle();
    } else if (p.ref == &Res::beamSpawn_Trans) {
      skills->giftSkillInfo[kBeamEntry].skillObject = placed->handle();
    } else if (p.ref == &Res::wingman_Trans) {
      skills->wingmanSquadron.robotMovePosList = ChildrenOf(*placed);
      auto& slots = skills->wingmanSquadron.wingmanSlots;
      // The list grows to fit but does not shrink. With two authored slots and three children it
      // becomes three; with five slots the last two stay as they were, and only wingmanSlot
      // changes in the first three.
      if (slots.size() < placed->childCount()) slots.resize(placed->childCount());
      for (size_t i = 0; i < placed->childCount(); ++i) slots[i].wingmanSlot = placed->GetChild(i)->handle();
    }
  }
  if (!isHulk) RigSpecialSkills(hero, *skills);
  return true;
}

// Gives nullopt, with an error logged, when the file cannot be read as content, holds no object or
// is refused by Apply. Nothing is written to disk here; the caller gets the JSON.
std::optional<Json> HeroRig::RigModelFile(const std::string& modelPath, const Res& res, bool isHulk) {
  // The staging world lives only as long as this call, so the hero must leave it as JSON and not
  // as a pointer.
  World staging(WorldOptions{1, true});
  try {
    auto roots = BuildObjects(ReadJsonFile(modelPath), modelPath, staging);
    if (roots.empty()) {
      log::Error("hero rig: {} holds no object", modelPath);
      return std::nullopt;
    }
    // Just the first root is rigged and written out; further roots in the file are dropped from
    // the result.
    if (!Apply(*roots.front(), res, isHulk)) return std::nullopt;
    return WriteObjects({roots.front()});
  } catch (const ContentError& e) {
    log::Error("{}", e.what());
    return std::nullopt;
  }
}

}  // namespace hc
