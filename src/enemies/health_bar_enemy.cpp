/*
 * Keeps a floating bar in step with an enemy's hit points and leads each hit to either survival or
 * death. Enabling creates or finds the bar, hides it by a zero scale and takes the current HP as
 * full health, so HP must be set before then. BeAttack then drives the rest: BloodShow resizes the
 * fill, grows a hidden bar and restarts the HideHP wait.
 */
#include "enemies/health_bar_enemy.h"

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

namespace {
// The comparison is exact on purpose: a bar caught halfway through shrinking does not count as
// hidden.
bool IsZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

void HealthBarEnemy::OnEnable() { SetUpHealthBar(); }

void HealthBarEnemy::SetUpHealthBar() {
  if (!hpCube) {
    GameManager* gm = GameManager::Instance();
    SceneObject* tmpl = gm ? gm->GetPoolTemplate(PoolGameType::HPCube) : nullptr;
    if (tmpl) {
      SceneObject* bar = world().Clone(*tmpl, &object());
      bar->SetLocalPosition(hpCubePos);
      bar->SetLocalScale(hpCubeSca);
      hpCube = bar->handle();
    }
  }
  if (SceneObject* bar = hpCube.get()) {
    // A bar hidden when the enemy was last disabled would capture a zero scale; its authored size stands in.
    _bloodScale = IsZero(bar->localScale()) ? hpCubeSca : bar->localScale();
    bar->SetLocalScale({0, 0, 0});
  }
  _hp = HP;
}

SceneObject* HealthBarEnemy::fill() const {
  SceneObject* bar = hpCube.get();
  if (!bar || bar->childCount() == 0) return nullptr;
  if (SceneObject* named = bar->Find("Bar")) return named;
  return bar->GetChild(0);
}

void HealthBarEnemy::BeAttack(int idamager) {
  if (HP <= 0) return;
  BaseEnemy::BeAttack(idamager);
  OnDamaged();
  if (HP > 0) {
    OnSurvivedHit();
    BloodShow();
    return;
  }
  // Clamped before the bar is drawn, since a negative HP would give the fill a negative scale.
  // OnDamaged has already run and can see the negative value.
  HP = 0;
  if (ShowsBarOnDeath()) BloodShow();
  Die();
}

void HealthBarEnemy::BloodShow() {
  SceneObject* bar = hpCube.get();
  if (!bar) return;  // no bar template: the enemy fights on without one (the manager has logged why)
  if (SceneObject* f = fill()) {
    Vec3 s = f->localScale();
    // 30 of 120 hit points give an x-scale of 25.
    s.x = _hp > 0 ? static_cast<float>(HP) / static_cast<float>(_hp) * 100.0f : 0.0f;
    f->SetLocalScale(s);
  }
  if (IsZero(bar->localScale())) world().Service<Tweens>().Scale(*bar, _bloodScale, _bloodInvokeTime);
  // Only the newest wait may hide the bar, so each hit starts the time afresh.
  if (hideHandle_) StopSequence(hideHandle_);
  hideHandle_ = StartSequence(HideHP());
}

Sequence HealthBarEnemy::HideHP() {
  co_await WaitSeconds(_bloodhideTime);
  if (_bloodDoMoving) co_return;
  SceneObject* bar = hpCube.get();
  if (!bar) co_return;
  _bloodDoMoving = true;
  // The tween may finish after the enemy is gone, so it holds a handle and not `this`.
  Handle<HealthBarEnemy> self(this);
  world().Service<Tweens>().Scale(*bar, Vec3{0, 0, 0}, _bloodLoseTime).OnComplete([self] {
    if (HealthBarEnemy* e = self.get()) e->_bloodDoMoving = false;
  });
}

}  // namespace hc
