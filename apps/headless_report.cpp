#include "headless_report.h"

#include "core/event_center.h"
#include "core/game_manager.h"
#include "hero/hero_born.h"
#include "hero/hero_content_check.h"
#include "hero/hero_kinds.h"
#include "hero/melee_combos.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "ui/kill_tally.h"

void AddHeadlessOptions(CLI::App& app, HeadlessCli& cli) {
  app.add_option("--crime-level", cli.crimeLevel, "headless: start at this crime level (0 to 5), so the enemy "
                                                  "force of that level comes at once")
      ->check(CLI::Range(0, 5));
}

void PlayChoiceFrom(const CLI::App& app, const std::string& mode, int level, const std::string& heroKind,
                    HeadlessCli& cli) {
  if (app.count("--mode")) cli.mode = mode == "mission" ? "MISSION_GAME" : mode == "siege" ? "SIEGE_GAME" : "GTA_GAME";
  if (app.count("--level")) cli.level = level;
  if (app.count("--hero-kind")) cli.hero = heroKind == "hulk" ? "melee" : "gun";
}

void ApplyPlayChoice(const HeadlessCli& cli) {
  hc::ManagerVars& v = hc::ManagerVars::GetManagerVars();
  if (!cli.mode.empty())
    for (const auto& e : EnumNames(hc::GameType{}))
      if (cli.mode == e.name) v.gameType = e.value;
  if (cli.level >= 1) v.storyGameLV = cli.level - 1;
  // Before the first scene loads, so its hero spot brings in the chosen build, in the window as headless.
  if (!cli.hero.empty()) v.gameDefaultConfig.isHulk = cli.hero == "melee";
}

namespace {

// A scene that only marks the hero's spot without bringing the hero in (the arena's "HeroSpawn", or a
// stand-in tagged "Player") gets the configured hero there, so the headless run has someone for the enemies
// to come for.
void PlaceHero(hc::World& world) {
  hc::SceneObject* spot = world.FindByName("HeroSpawn");
  hc::SceneObject* standIn = spot ? nullptr : world.FindWithTag("Player");
  if (!spot) spot = standIn;
  if (!spot) return;
  if (hc::SceneObject* hero = hc::PlaceConfiguredHero(world, *spot, 1.1f)) {
    hc::log::Info("the scene places no hero: \"{}\" stands at \"{}\"", hero->name(), spot->name());
    if (standIn) world.DestroyImmediate(standIn);
  }
}

// The texts of the HUD's mission board, said as they come (the missions' instructions and their ends).
struct BoardLines {
  BoardLines() { hc::EventCenter::AddListener(hc::GameEvent::MISSION_UI, hc::EventCallback<std::string>(this, &BoardLines::Say)); }
  ~BoardLines() { hc::EventCenter::RemoveListener(hc::GameEvent::MISSION_UI, hc::EventCallback<std::string>(this, &BoardLines::Say)); }
  void Say(std::string text) {
    for (char& c : text)
      if (c == '\n') c = ' ';
    hc::log::Info("mission board: {}", text);
  }
};

// No one turns the camera in a headless run, and the overlay only locks what lies near the middle of the
// view: for the gun hero the run turns the camera as a player would, from behind the hero towards the
// nearest enemy, so its automatic attack has something to fire at.
void AimAtNearestEnemy(hc::World& world) {
  hc::GameManager* gm = hc::GameManager::Instance();
  hc::SceneObject* hero = gm ? gm->Player() : nullptr;
  hc::Camera* cam = hc::Camera::main(world);
  if (!hero || !cam || gm->Vars().gameDefaultConfig.isHulk) return;
  constexpr float kReach = 50, kBehind = 14, kAbove = 12;
  const hc::Vec3 at = hero->position();
  hc::SceneObject* nearest = nullptr;
  float best = kReach;
  for (hc::SceneObject* e : world.FindAllWithTag("Enemy")) {
    const float d = glm::distance(e->position(), at);
    if (e->activeInHierarchy() && d < best) nearest = e, best = d;
  }
  if (!nearest) return;
  hc::Vec3 flat = nearest->position() - at;
  flat.y = 0;
  if (glm::length(flat) < 1e-3f) return;
  flat = glm::normalize(flat);
  hc::SceneObject& eye = cam->object();
  eye.SetPosition(at - flat * kBehind + hc::Vec3(0, kAbove, 0));
  eye.LookAt(nearest->position());
}

}  // namespace

int RunHeadless(hc::World& world, float seconds, const HeadlessCli& cli) {
  constexpr float kFrame = 1.0f / 60;
  // A hero or overlay missing a part it needs is refused before anything runs (throws ContentError).
  hc::CheckHeroContent(hc::Templates::Shared().world().roots(), "content/templates");
  hc::CheckHeroContent(world.roots(), world.activeSceneName());
  constexpr int kFramesPerLine = 60;
  if (!cli.hero.empty()) {
    const bool hulk = cli.hero == "melee";
    hc::ManagerVars::GetManagerVars().gameDefaultConfig.isHulk = hulk;
    // A hero of the other build that the scene authored gives way; the chosen one takes its place, and what
    // the scene held of the old one now holds the new one.
    for (hc::PlayerCtrl* placed : world.FindObjectsOfType<hc::PlayerCtrl>(true)) {
      hc::SceneObject& old = placed->object();
      if ((old.GetBehaviour<hc::MeleeCombos>() != nullptr) == hulk) continue;
      old.SetActive(false);
      if (!world.FindObjectOfType<hc::PlayerCtrl>()) hc::PlaceConfiguredHero(world, old, 0);
      world.DestroyImmediate(&old);
    }
  }
  PlaceHero(world);
  world.Tick(kFrame);  // the hero starts the game
  hc::GameManager* gm = hc::GameManager::Instance();
  hc::PlayerConfig& player = gm->Vars().playerConfig;
  // The enemy spawner starts its game (crime back to 0) half a second in; the chosen level comes after it.
  constexpr float kCrimeAppliedAt = 0.6f;
  bool crimeApplied = cli.crimeLevel < 0;
  hc::KillTally& tally = world.Service<hc::KillTally>();  // looks at the end of each frame
  BoardLines board;
  const int frames = static_cast<int>(seconds * 60);
  int ran = 1;
  for (; ran < frames && !world.quitRequested(); ++ran) {
    AimAtNearestEnemy(world);
    world.Tick(kFrame);
    if (!crimeApplied && world.time().time >= kCrimeAppliedAt) {
      player.PlayerCrimeLv = cli.crimeLevel;
      crimeApplied = true;
    }
    if (ran % kFramesPerLine != 0) continue;
    // Scenes without a hero (the splash, the menu) say where the player is instead of a hero's figures.
    if (!world.FindObjectOfType<hc::PlayerCtrl>())
      hc::log::Info("{:>4.0f} s  in \"{}\"", world.time().time, world.activeSceneName());
    else
      hc::log::Info("{:>4.0f} s  hero HP {}/{}  enemies alive {}  kills {}  crime level {}", world.time().time,
                    player.HP, player.defcultHP, tally.alive(), tally.kills(), player.PlayerCrimeLv);
  }
  return ran;
}
