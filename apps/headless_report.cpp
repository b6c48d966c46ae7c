#include "headless_report.h"

#include "core/event_center.h"
#include "core/game_manager.h"
#include "hero/hero_born.h"
#include "hero/hero_content_check.h"
#include "hero/hero_kinds.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "ui/kill_tally.h"

void AddHeadlessOptions(CLI::App& app, HeadlessCli& cli) {
  app.add_option("--crime-level", cli.crimeLevel, "headless: start at this crime level (0 to 5), so the enemy "
                                                  "force of that level comes at once")
      ->check(CLI::Range(0, 5));
  app.add_option("--mode", cli.mode, "the game mode as the menu picks it: GTA_GAME (free roam), MISSION_GAME (the "
                                     "scripted levels) or SIEGE_GAME")
      ->check(CLI::IsMember({"GTA_GAME", "MISSION_GAME", "SIEGE_GAME"}));
  app.add_option("--level", cli.level, "the level to play (0 to 4): the mission level in MISSION_GAME, the story "
                                       "level otherwise")
      ->check(CLI::Range(0, 4));
}

void ApplyPlayChoice(const HeadlessCli& cli) {
  hc::ManagerVars& v = hc::ManagerVars::GetManagerVars();
  if (!cli.mode.empty())
    for (const auto& e : EnumNames(hc::GameType{}))
      if (cli.mode == e.name) v.gameType = e.value;
  if (cli.level >= 0) v.storyGameLV = cli.level;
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
  BoardLines() { hc::EventCenter::AddListener(hc::EventCentType::MESSION_UI, hc::CallBack<std::string>(this, &BoardLines::Say)); }
  ~BoardLines() { hc::EventCenter::RemoveListener(hc::EventCentType::MESSION_UI, hc::CallBack<std::string>(this, &BoardLines::Say)); }
  void Say(std::string text) {
    for (char& c : text)
      if (c == '\n') c = ' ';
    hc::log::Info("mission board: {}", text);
  }
};

}  // namespace

int RunHeadless(hc::World& world, float seconds, const HeadlessCli& cli) {
  constexpr float kFrame = 1.0f / 60;
  // A hero or overlay missing a part it needs is refused before anything runs (throws ContentError).
  hc::CheckHeroContent(hc::Templates::Shared().world().roots(), "content/templates");
  hc::CheckHeroContent(world.roots(), world.activeSceneName());
  constexpr int kFramesPerLine = 60;
  PlaceHero(world);
  world.Tick(kFrame);  // the hero starts the game
  hc::GameManager* gm = hc::GameManager::Instance();
  hc::PlayerConfig& player = gm->Vars().playerConfig;
  // The enemy spawner starts its game (crime back to 0) half a second in; the chosen level comes after it.
  constexpr float kCrimeAppliedAt = 0.6f;
  bool crimeApplied = cli.crimeLevel < 0;
  hc::KillTally tally;
  BoardLines board;
  const int frames = static_cast<int>(seconds * 60);
  int ran = 1;
  for (; ran < frames && !world.quitRequested(); ++ran) {
    world.Tick(kFrame);
    if (!crimeApplied && world.time().time >= kCrimeAppliedAt) {
      player.PlayerCrimeLv = cli.crimeLevel;
      crimeApplied = true;
    }
    tally.Observe(world);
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
