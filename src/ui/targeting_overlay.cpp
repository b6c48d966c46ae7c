/*
 * Aims the crosshair and marks targets on the screen, frame by frame. Update first hides the
 * overlay under certain panels and casts the aim ray, then ChangeCrosshair picks the nearest
 * fitting target and moves the crosshair, and TouShiDiRen places the markers. The pick travels in
 * oldDis, which EnemptyUIPos may still clear, so oldDis and outPoint are copied to the game
 * manager last. The outline methods fade the marker layer independently of this, and SetArea
 * changes the limits used for picking.
 */
#include "ui/targeting_overlay.h"

#include <algorithm>
#include <limits>
#include <spdlog/fmt/fmt.h>

#include "city/target_marker.h"
#include "core/feature_tally.h"
#include "core/hero_attackers.h"
#include "core/game_manager.h"
#include "core/crosshair_coordinates.h"
#include "enemies/enemy_spawner.h"
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TargetingOverlay);

// Null when no group is linked, which makes TouShiDiRen go through every EnemySquad instead. The
// pointer leads to the group's own list, so the erase in Update changes the group.
std::vector<ObjectRef>* TargetingOverlay::_enemptyListC() {
  EnemySquad* group = bornEnemyGroup.get();
  return group ? &group->enemyList : nullptr;
}

void TargetingOverlay::HideUnderModalPanel() {
  CanvasGroup* group = object().GetBehaviour<CanvasGroup>();
  if (!group) return;
  bool covered = false;
  // Panels not registered for the game scene are skipped. Only alpha changes, so aiming and
  // marking go on while the overlay is covered.
  if (UIManager* ui = UIManager::Instance()) {
    auto scene = ui->panelDic.find(SceneKind::GameScene);
    if (scene != ui->panelDic.end())
      for (PanelType kind : {PanelType::GAMEOVER_PANEL, PanelType::MISSION_PANEL, PanelType::SET_PANEL,
                             PanelType::RANKUP_PANEL}) {
        auto it = scene->second.find(kind);
        if (it != scene->second.end())
          if (SceneObject* panel = it->second.get(); panel && panel->activeInHierarchy()) covered = true;
      }
  }
  group->alpha = covered ? 0.0f : 1.0f;
}

void TargetingOverlay::Update() {
  HideUnderModalPanel();
  HitPointScreen();
  ChangeCrosshair();
  if (std::vector<ObjectRef>* enemies = _enemptyListC()) {
    // An entry whose object is gone is dropped; that frame shows and publishes nothing more.
    auto gone = std::find_if(enemies->begin(), enemies->end(), [](const ObjectRef& e) { return !e.get(); });
    if (gone != enemies->end()) {
      // One entry goes per frame and the iterator is not used again after the erase; three gone
      // entries hold the markers back for three frames.
      enemies->erase(gone);
      return;
    }
  }
  TouShiDiRen();
  GameManager* gm = GameManager::Instance();
  gm->outPos = oldDis;
  gm->outPoint = outPoint;
}

void TargetingOverlay::HitPointScreen() {
  Camera* cam = Camera::main(world());
  if (!cam) return;
  const Screen& screen = world().Service<Screen>();
  // The middle of the screen, shifted by the same crosshairsVerPos that places the resting
  // crosshair. A 1920 by 1080 screen with an offset of 40 gives (960, 580).
  const Vec2 at(static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2) + crosshairsVerPos);
  Ray ray = cam->ScreenPointToRay(at);
  // Without a hit, outPoint keeps its value from an earlier frame.
  if (auto hit = world().Service<Physics>().Raycast(ray.origin, ray.direction, kInfinity, AllLayersExcept(kIgnoredLayer)))
    outPoint = hit->point + kUp;
}

void TargetingOverlay::ChangeCrosshair() {
  oldDis = ObjectRef();
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  Camera* cam = Camera::main(world());
  SceneObject* best = nullptr;
  if (hero && cam) {
    std::vector<SceneObject*> gathered = world().FindAllWithTag("Enemy");
    std::vector<SceneObject*> cars = world().FindAllWithTag("Car");
    gathered.insert(gathered.end(), cars.begin(), cars.end());
    float bestDistance = 0;
    const Vec3 from = hero->position();
    for (SceneObject* o : gathered) {
      if (!o->activeInHierarchy()) continue;
      const float d = glm::distance(o->position(), from);
      if (d >= crosshairsFollowDis) continue;
      // Whatever cannot be hurt cannot be aimed at.
      Damageable* body = o->GetBehaviourInChildren<Damageable>();
      if (!body) continue;
      if (body->GetHP() <= 0) {
        log::Debug("敌人生命值过低");
        continue;
      }
      const Vec3 v = cam->WorldToViewportPoint(o->position());
      // Behind the camera, x and y can still fall within the limits, so depth has to be tested as
      // well.
      if (v.z < 0) continue;
      // Half of Arear is cut off at each side: (0.4, 0.6) lets x run from 0.2 to 0.8 and y from
      // 0.3 to 0.7. A larger Arear therefore leaves a smaller window.
      if (v.x < Arear.x / 2 || v.x > 1 - Arear.x / 2 || v.y < Arear.y / 2 || v.y > 1 - Arear.y / 2) continue;
      if (o->name() == "Door") continue;
      // Nearest wins; of equally near ones, the one gathered later.
      if (!best || d <= bestDistance) {
        best = o;
        bestDistance = d;
      }
    }
  }
  oldDis = best ? best->handle() : ObjectRef();
  // Called even when nothing was picked, so the lock flag and the crosshair's goal are brought up
  // to date every frame.
  EnemptyUIPos(best);
}

void TargetingOverlay::EnemptyUIPos(SceneObject* target) {
  GameManager* gm = GameManager::Instance();
  Vec3 offset(0, 0, 0);
  if (target)
    if (TargetMarker* tag = target->GetBehaviour<TargetMarker>()) offset = tag->PosUIOff;
  Vec2 p(0, 0);
  if (!gm->lockTargetingOverlay) p = CrosshairCoordinates::Reposition(target, offset, Arear, crosshairsVerPos);
  // (0, 0) stands for no aim point, which is also what lockTargetingOverlay leaves in p. The pick
  // is then dropped and the crosshair sent to its resting place, so isLoackEnemy and oldDis are
  // cleared together.
  if (p != Vec2(0, 0)) {
    gm->isLoackEnemy = true;
    MoveCrosshair(Vec3(p.x, p.y, 0));
  } else {
    oldDis = ObjectRef();
    MoveCrosshair(Vec3(crosshairsHorPos, crosshairsVerPos, 0));
    gm->isLoackEnemy = false;
  }
}

void TargetingOverlay::MoveCrosshair(const Vec3& to) {
  SceneObject* crosshair = object().Find("zhunXin");
  if (!crosshair) return;
  // One move at a time: a new aim replaces the move under way; the same aim lets it finish.
  if (crosshairTween_.IsActive() && glm::distance(crosshairGoal_, to) < 0.5f) return;
  // This runs every frame, so without the test a crosshair already in place would get a new tween
  // each time.
  if (!crosshairTween_.IsActive() && glm::distance(crosshair->localPosition(), to) < 1e-4f) return;
  crosshairTween_.Kill();
  crosshairGoal_ = to;
  crosshairTween_ = world().Service<Tweens>().LocalMove(*crosshair, to, kCrosshairMove);
}

// Collects targets in order of priority, then gives each the marker child of the same index. With
// more targets than markers, the last ones go unmarked.
void TargetingOverlay::TouShiDiRen() {
  SceneObject* markers = kuangTrans.get();
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  Camera* cam = Camera::main(world());
  if (!markers || !cam) return;
  // What the player is to go after comes first: the mission's target, then its group (the linked one, else
  // every mission group that is out), then the enemies hunting the hero, nearest first.
  std::vector<SceneObject*> targets;
  // Skips null, inactive, dying and dead objects, and a duplicate keeps its earlier, higher place.
  // Unlike in ChangeCrosshair, an object without a Damageable is accepted.
  auto add = [&](SceneObject* o) {
    if (!o || !o->activeInHierarchy() || o->pendingDestroy()) return;
    if (Damageable* body = o->GetBehaviourInChildren<Damageable>(); body && body->GetHP() <= 0) return;
    if (std::find(targets.begin(), targets.end(), o) == targets.end()) targets.push_back(o);
  };
  add(tartgetPos.get());
  // Then whoever is shooting at the hero, so an attack from out of sight is marked at the screen's edge.
  const size_t firstAttacker = targets.size();
  for (SceneObject* attacker : world().Service<HeroAttackers>().Within(kAttackerMarked)) add(attacker);
  // The two indexes enclose the attackers that add really took: a mission target and two attackers
  // give 1 and 3, so markers 1 and 2 are tinted. An attacker that is also the mission target stays
  // at index 0, untinted.
  const size_t firstNotAttacker = targets.size();
  if (std::vector<ObjectRef>* enemies = _enemptyListC()) {
    for (const ObjectRef& e : *enemies) add(e.get());
  } else {
    for (EnemySquad* group : world().FindObjectsOfType<EnemySquad>())
      for (const ObjectRef& e : group->enemyList) add(e.get());
  }
  const size_t firstHunter = targets.size();
  if (EnemySpawner* spawner = world().FindObjectOfType<EnemySpawner>()) {
    const EnemyForceTable& force = spawner->enemysInfo;
    for (const auto* list : {&force.normalEnemyList, &force.rPGEnemyList, &force.armoredCarList,
                             &force.armoredHelicopterList, &force.tankList})
      for (const ObjectRef& e : *list) add(e.get());
  }
  if (hero) {
    const Vec3 from = hero->position();
    // Sorts only from firstHunter on, so the mission target, attackers and groups keep their
    // places; equally near hunters keep their list order.
    std::stable_sort(targets.begin() + static_cast<std::ptrdiff_t>(firstHunter), targets.end(),
                     [&](const SceneObject* a, const SceneObject* b) {
                       return glm::distance(a->position(), from) < glm::distance(b->position(), from);
                     });
  }

  const Screen& screen = world().Service<Screen>();
  size_t shown = 0;
  for (; shown < targets.size() && shown < markers->childCount(); ++shown) {
    SceneObject* target = targets[shown];
    SceneObject* marker = markers->GetChild(shown);
    Image* picture = marker->GetBehaviour<Image>();
    const Vec3 v = cam->WorldToViewportPoint(target->position());
    const bool behind = v.z < 0;
    // The viewport runs from 0 to 1 on each axis. A target outside 0.1 to 0.8 in height or 0.02 to
    // 0.98 in width gets the edge marker.
    const bool edge = behind || v.y >= 0.8f || v.y <= 0.1f || v.x >= 0.98f || v.x <= 0.02f;
    if (edge) {
      // A target behind the camera goes to the lower limit whatever its y. One in front at (1.4,
      // 0.5) is clamped to (0.98, 0.5), which is (1881.6, 540) on a 1920 by 1080 screen.
      const float y = behind ? 0.1f : std::clamp(v.y, 0.1f, 0.8f);
      const float x = std::clamp(v.x, 0.02f, 0.98f);
      if (picture && !localSgin.empty()) {
        picture->SetSprite(localSgin[0]);
        picture->SetNativeSize();
      }
      marker->SetLocalScale(Vec3(1));
      marker->SetPosition(Vec3(x * screen.width(), y * screen.height(), 0));
    } else {
      marker->SetLocalRotation(Quat(1, 0, 0, 0));
      if (picture && localSgin.size() > 1) picture->SetSprite(localSgin[1]);
      marker->SetLocalScale(Vec3(1));
      const Vec3 s = cam->WorldToScreenPoint(target->position() + posOF);
      marker->SetPosition(Vec3(s.x, s.y, 0));
    }
    // Tested before SetActive, so a marker is noted when it goes from hidden to shown and not on
    // every frame.
    if (!marker->activeSelf()) FeatureTally::Note(world(), "markerShown");
    marker->SetActive(true);
    const bool attacker = shown >= firstAttacker && shown < firstNotAttacker;
    if (picture) picture->color = attacker ? kAttackerTint : Color{1, 1, 1, 1};
    Text* distance = marker->GetBehaviourInChildren<Text>(true);
    if (distance && hero)
      distance->SetText(fmt::format("{:.1f}m", glm::distance(hero->position(), target->position())));
    // Comes after the sprite, position and text are set, because it measures the marker as it then
    // stands.
    if (edge) KeepOnScreen(*marker, distance, screen);
  }
  // Markers without a target this frame are hidden, or they would stay where an earlier frame put
  // them.
  for (size_t k = shown; k < markers->childCount(); ++k) markers->GetChild(k)->SetActive(false);
}

// A marker held at the edge keeps its distance too: the sign and its text are moved in together until
// neither crosses the screen's edge (the text is wider than the sign).
void TargetingOverlay::KeepOnScreen(SceneObject& marker, const Text* distance, const Screen& screen) {
  // Starts with the limits reversed, so the first corner taken replaces both.
  Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  auto take = [&](const SceneObject& o) {
    for (const Vec3& c : RectTransformUtility::GetWorldCorners(o)) {
      low = glm::min(low, Vec2(c));
      high = glm::max(high, Vec2(c));
    }
  };
  take(marker);
  if (distance && distance->object().activeInHierarchy()) take(distance->object());
  const Vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  Vec2 shift{0, 0};
  for (int k = 0; k < 2; ++k) {
    // Works on each axis alone, and the low side wins when both are crossed. On a width of 1920, a
    // box from -30 to 90 moves by 30 and one from 1850 to 1950 by -30.
    if (low[k] < 0) shift[k] = -low[k];
    else if (high[k] > size[k]) shift[k] = size[k] - high[k];
  }
  if (shift != Vec2{0, 0}) marker.SetPosition(marker.position() + Vec3(shift, 0));
}

void TargetingOverlay::SetArea(Vec2 area) {
  Arear = area;
  SceneObject* box = areaImg.get();
  if (!box) return;
  Tweens& tweens = world().Service<Tweens>();
  for (size_t i = 0; i < box->childCount() && i < 4; ++i) {
    SceneObject* edge = box->GetChild(i);
    Vec3 s = edge->localScale();
    // Children 0 and 1 take the area's x as their x scale, children 2 and 3 its y as their y
    // scale. The new limits count for picking at once, while the box eases to them.
    if (i < 2) s.x = area.x;
    else s.y = area.y;
    tweens.Scale(*edge, s, 0.2f);
  }
}

void TargetingOverlay::FadeUIOutLine(float to) {
  SceneObject* markers = kuangTrans.get();
  CanvasGroup* group = markers ? markers->GetBehaviour<CanvasGroup>() : nullptr;
  if (!group) return;
  // The running fade is ended first, or two tweens would write the same alpha.
  outlineTween_.Kill();
  // Getter and setter hold handles, so if the group disappears during the fade, reads give 0 and
  // writes do nothing.
  outlineTween_ = world().Service<Tweens>().Fade(
      markers->handle(), [h = Handle<CanvasGroup>(group)] { return h.get() ? h.get()->alpha : 0.0f; },
      [h = Handle<CanvasGroup>(group)](const float& a) {
        if (CanvasGroup* g = h.get()) g->alpha = a;
      },
      to, 0.2f);
}

void TargetingOverlay::ShowUIOutLine() {
  if (!kuangTrans.get() || !kuangTrans.get()->GetBehaviour<CanvasGroup>()) return;
  FadeUIOutLine(1);
  // Drops the pending hide so that a repeated call restarts the wait: shown at 0 and again at 3,
  // the outline starts to fade at 8, not at 5.
  CancelInvoke(hideOutline_);
  hideOutline_ = Invoke([this] { HiedUIOutLine(); }, 5);
}

// Only alpha goes to 0; the markers stay active and TouShiDiRen keeps placing them, so the next
// show finds them up to date.
void TargetingOverlay::HiedUIOutLine() { FadeUIOutLine(0); }

}  // namespace hc
