#include "core/game_manager.h"

#include <algorithm>
#include <limits>

#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/play_options.h"
#include "core/save_record.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GameManager);

namespace {

void AddUnique(std::vector<ObjectRef>& list, SceneObject* o) {
  if (!o) return;
  ObjectRef h = o->handle();
  if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

void RemoveOne(std::vector<ObjectRef>& list, SceneObject* o) {
  if (!o) return;
  auto it = std::find(list.begin(), list.end(), o->handle());
  if (it != list.end()) list.erase(it);
}

}  // namespace

ManagerVars& GameManager::Vars() {
  if (!vars) vars = &ManagerVars::GetManagerVars();
  return *vars;
}

void GameManager::Awake() { GetAchive(); }

void GameManager::IsFly(bool v) {
  if (v != isFly) FeatureTally::Note(world(), v ? "takeOff" : "land");
  isFly = v;
}

void GameManager::Isdrive(bool v) {
  if (v != isdrive) FeatureTally::Note(world(), v ? "mechBoarded" : "mechLeft");
  isdrive = v;
}

void GameManager::InitGame() {
  ManagerVars& v = Vars();
  GameMode = v.gameType;
  PlayerConfig& p = v.playerConfig;
  p.HP = p.defcultHP;
  p.PlayerCrimeLv = 0;
  p.PlayerCrimeValue = 0;
  p.PlayerExp = 0;
  p.PlayerLevel = 0;
}

int GameManager::GetCoin() { return Vars().playerConfig.coin; }

bool GameManager::GetCoin(int coinChange) {
  int& coin = Vars().playerConfig.coin;
  if (coinChange < 0 && static_cast<long long>(coin) < -static_cast<long long>(coinChange)) return false;
  // A balance at the top of its range stays there instead of wrapping to a debt the record cannot hold.
  coin = static_cast<int>(std::min<long long>(static_cast<long long>(coin) + coinChange, std::numeric_limits<int>::max()));
  return true;
}

void GameManager::HPChange(int change) {
  if (change >= 1) {
    // What an enemy deals, as the chosen difficulty lands it (normal: as authored).
    change = world().Service<PlayOptions>().EnemyDamage(change);
    // A wingman that is already gone cannot take the hit; only live ones shield the hero. One that is
    // switched off would receive nothing, so the hit would reach nobody: it shields no one until it is
    // back, and the hero takes the hit.
    std::erase_if(wingmanList, [](const ObjectRef& w) { return !w; });
    auto shield = std::find_if(wingmanList.begin(), wingmanList.end(),
                               [](const ObjectRef& w) { return w->activeInHierarchy(); });
    if (shield != wingmanList.end()) {
      (*shield)->SendMessage("BeAttack", 1);
      return;
    }
  }
  PlayerConfig& p = Vars().playerConfig;
  p.HP -= change;
  if (p.HP <= 0) {
    p.HP = 0;
    log::Info("GameOver");
    EventCenter::Broadcast(GameEvent::GameOver);
  }
  if (p.HP > p.defcultHP) p.HP = p.defcultHP;
}

void GameManager::ExpChange(int change) {
  PlayerConfig& p = Vars().playerConfig;
  const std::vector<int>& need = p.playerLvUpNeed;
  if (p.PlayerLevel < 0 || static_cast<size_t>(p.PlayerLevel) >= need.size()) {
    log::Error("GameManager: level {} has no experience threshold in playerLvUpNeed", p.PlayerLevel);
    return;
  }
  p.PlayerExp += change;
  if (p.PlayerExp >= need[static_cast<size_t>(p.PlayerLevel)]) {
    p.PlayerExp -= need[static_cast<size_t>(p.PlayerLevel)];
    p.PlayerLevel += 1;
    if (static_cast<size_t>(p.PlayerLevel) >= need.size()) p.PlayerLevel = static_cast<int>(need.size()) - 1;
    log::Info("升级");
    FeatureTally::Note(world(), "levelUp");
    EventCenter::Broadcast(GameEvent::LevelUP);
  }
}

void GameManager::CirValeChange(int change) {
  PlayerConfig& p = Vars().playerConfig;
  const std::vector<int>& need = p.PlayerCrimeValueLvUp;
  if (p.PlayerCrimeLv < 0 || static_cast<size_t>(p.PlayerCrimeLv) >= need.size()) return;
  p.PlayerCrimeValue += change;
  bool levelled = false;
  if (p.PlayerCrimeValue >= need[static_cast<size_t>(p.PlayerCrimeLv)]) {
    p.PlayerCrimeValue -= need[static_cast<size_t>(p.PlayerCrimeLv)];
    p.PlayerCrimeLv += 1;
    levelled = true;
  }
  if (static_cast<size_t>(p.PlayerCrimeLv) >= need.size()) {
    p.PlayerCrimeLv = static_cast<int>(need.size()) - 1;
    p.PlayerCrimeValue = need.back();  // the gauge stays full
  }
  if (levelled) log::Info("罪恶值升级");
}

void GameManager::NewSkillUnlock_Iron(int skillID) {
  auto& skills = Vars().playerConfig.skillInfos_Iron;
  if (skillID < 0 || static_cast<size_t>(skillID) >= skills.size()) {
    log::Error("GameManager: skillInfos_Iron has no skill {}", skillID);
    return;
  }
  skills[static_cast<size_t>(skillID)].isLock = false;
}

void GameManager::NewSkillUnlock_Hulk(int skillID) {
  auto& skills = Vars().playerConfig.skillInfos_Hulk;
  if (skillID < 0 || static_cast<size_t>(skillID) >= skills.size()) {
    log::Error("GameManager: skillInfos_Hulk has no skill {}", skillID);
    return;
  }
  skills[static_cast<size_t>(skillID)].isLock = false;
}

void GameManager::AddEnemy(SceneObject* o) { AddUnique(enemyList, o); }
void GameManager::RemoveEnemy(SceneObject* o) { RemoveOne(enemyList, o); }
void GameManager::AddCar(SceneObject* o) { AddUnique(carList, o); }
void GameManager::RemoveCar(SceneObject* o) { RemoveOne(carList, o); }

void GameManager::SortByDistanceToPlayer(std::vector<ObjectRef>& list) {
  if (list.size() < 2) return;
  SceneObject* hero = Player();
  if (!hero) return;  // nothing to measure from: the order stays as registered
  Vec3 from = hero->position();
  // Entries that are gone sort last, so the pickers meet live ones first.
  auto distance = [&](const ObjectRef& r) {
    SceneObject* o = r.get();
    return o ? Distance(o->position(), from) : std::numeric_limits<float>::infinity();
  };
  // Adjacent swaps only when strictly farther: entries at equal distance keep their order.
  for (size_t pass = 0; pass + 1 < list.size(); ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < list.size() - pass; ++i) {
      if (distance(list[i]) > distance(list[i + 1])) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void GameManager::ArrEnemyLists() { SortByDistanceToPlayer(enemyList); }
void GameManager::ArrCarLists() { SortByDistanceToPlayer(carList); }

SceneObject* GameManager::GetEnemy() {
  // Gone entries leave the list; corpses that wait for their removal (and a mech at 0 hit points) stay
  // registered but are passed over, and so is the mech the hero may board or drives: the nearest
  // fighting enemy is the one a punch or a wingman should meet.
  std::erase_if(enemyList, [](const ObjectRef& r) { return !r; });
  if (enemyList.empty()) return nullptr;
  ArrEnemyLists();
  SceneObject* ownMech = IS.get();
  for (const ObjectRef& r : enemyList) {
    SceneObject* o = r.get();
    if (o == ownMech) continue;
    if (Damageable* body = o->GetBehaviourInChildren<Damageable>(true); body && body->GetHP() <= 0) continue;
    return o;
  }
  return nullptr;
}

SceneObject* GameManager::GetCar() {
  // Cars that no longer exist are dropped before choosing, wherever they stand in the list.
  std::erase_if(carList, [](const ObjectRef& r) { return !r; });
  if (carList.empty()) return nullptr;
  ArrCarLists();
  return carList.front().get();
}

SceneObject* GameManager::GetCrosshairEnemy() { return outEnemy.get(); }

SceneObject* GameManager::GetPoolTemplate(PoolGameType kind) {
  const auto& entries = Vars().poolObjectRes;
  if (entries.empty()) return nullptr;
  for (const auto& e : entries) {
    if (e.poolGameType != kind) continue;
    if (SceneObject* t = e.goPool.get()) return t;
    log::Info("[Manager Vars]中，<" + NameOf(kind) + ">对象为空");
    return nullptr;
  }
  log::Info("[Manager Vars]中，未提供<" + NameOf(kind) + ">，列表");
  return nullptr;
}

void GameManager::DelayInvokeAction(std::function<void()> callback, float invokeTime) {
  StartSequence(DelayAction(std::move(callback), invokeTime));
}

Sequence GameManager::DelayAction(std::function<void()> callback, float invokeTime) {
  co_await WaitSeconds(invokeTime);
  if (callback) callback();
}

void GameManager::GetAchive() {
  SettingsStore& store = world().Service<Preferences>().store();
  std::optional<std::string> text = store.Find(kArchiveKey);
  if (!text) return;
  SaveRecordRead carried;
  if (ReadSaveRecord(*text, Vars(), &carried)) {
    // The other hero kind's skills are not in the record; they were kept aside at the last save.
    if (std::optional<std::string> aside = store.Find(kSkillsAsideKey))
      ReadSkillsAside(*aside, !carried.hulkSkills, Vars());
    return;
  }
  // The fields after the fault keep their authored values, and the next save would write those over the
  // player's record; its text is kept first. If even that fails, this manager does not save at all.
  keepStoredRecord = !store.SetString(kUnreadArchiveKey, *text);
  log::Error("{}: the unread record \"{}\" {}", kArchiveKey, *text,
             keepStoredRecord ? "could not be kept aside, so this scene will not save over it"
                              : std::string("is kept under \"") + kUnreadArchiveKey + "\"");
}

void GameManager::SetAchive() {
  if (keepStoredRecord) {
    log::Error("{}: progress not saved: the stored record could not be read nor kept aside", kArchiveKey);
    return;
  }
  if (auto fault = SaveRecordProblem(Vars())) {
    log::Error("{}: progress not saved: {} {}", kArchiveKey, fault->field, fault->what);
    return;
  }
  SettingsStore& store = world().Service<Preferences>().store();
  if (!store.SetString(kArchiveKey, WriteSaveRecord(Vars()))) {
    log::Error("{}: progress not saved: the settings store refused it", kArchiveKey);
    return;
  }
  if (!store.SetString(kSkillsAsideKey, WriteSkillsAside(Vars())))
    log::Error("{}: the skills of both hero kinds not saved: the settings store refused them", kSkillsAsideKey);
}

}  // namespace hc
