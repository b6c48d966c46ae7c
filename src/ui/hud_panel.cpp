/*
 * Drives the in-game HUD. Update copies the shared player config into bars and texts every frame,
 * and refreshes the mech gauge, hit feedback and prop buttons. Button presses travel the other
 * way, as calls by name to behaviours below the hero or the mech. Buttons are addressed by their
 * index in btnCtrls, so the order of that table is part of the contract. Cooldowns run as
 * sequences, which OnHide has to tidy up after, and the mission board is driven by an event and by
 * fades.
 */
#include "ui/hud_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "city/target_marker.h"
#include "core/audio_manager.h"
#include "core/hero_attackers.h"
#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "enemies/mech_ctrl.h"
#include "hero/prop_carrier.h"
#include "platform/anim/animator.h"
#include "platform/anim/camera_rig_binding.h"
#include "platform/behaviour_registry.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/image.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "ui/named_call.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(HudPanel);

namespace {
// Dereferences the instance without a test, so code that may run once the manager has gone has to
// check Instance() first, as InintJiNenngBtn does.
GameManager& GM() { return *GameManager::Instance(); }
SceneObject* Hero() { return GM().Player(); }

void SetGiftSkill(int v) {
  if (SceneObject* hero = Hero())
    if (Animator* a = hero->GetBehaviourInChildren<Animator>(true)) a->SetInteger("GiftSkill", v);
}

// The hero's body: the renderer named "Body" below the hero, else its first renderer.
Renderer* Body(SceneObject* hero) {
  if (!hero) return nullptr;
  if (SceneObject* b = hero->Find("Body"))
    if (Renderer* r = b->GetBehaviour<Renderer>()) return r;
  return hero->GetBehaviourInChildren<Renderer>(true);
}

void SetActiveChild(Button* b, std::string_view child, bool on) {
  if (!b) return;
  if (SceneObject* o = b->object().Find(child)) o->SetActive(on);
}
}  // namespace

// Registration comes first, since Update does nothing until the panel is registered. The listener
// is added last and noted in listening_, so OnDestroy removes just what was added.
void HudPanel::InitPanelType() {
  BasePanel::InitPanelType();
  Show();
  // Only this build's hero kind has controls on screen.
  const bool hulk = GM().Vars().gameDefaultConfig.isHulk;
  SetGroup("HulkFitBtn", hulk);
  SetGroup("HulkSkillBtnGroup", hulk);
  SetGroup("FitBord", !hulk);
  SetGroup("FlyBord", !hulk);
  InintJiNenngBtn();
  if (SceneObject* board = Node("MessionBord")) missionBoard = board->handle();
  EventCenter::AddListener(GameEvent::MISSION_UI, EventCallback<std::string>(this, &HudPanel::MissionUIShow));
  listening_ = true;
}

void HudPanel::OnDestroy() {
  if (!listening_) return;
  try {
    EventCenter::RemoveListener(GameEvent::MISSION_UI, EventCallback<std::string>(this, &HudPanel::MissionUIShow));
  } catch (const EventCenterError& e) {
    log::Error("{}", e.what());
  }
}

void HudPanel::Update() {
  if (!registered()) return;
  ManagerVars& v = GM().Vars();
  const PlayerConfig& p = v.playerConfig;
  // With 30 of 120 hit points the bar fills to 0.25; a maximum of zero empties it instead of
  // dividing by zero.
  if (Image* i = bloodImg.get()) i->SetFillAmount(p.defcultHP > 0 ? static_cast<float>(p.HP) / p.defcultHP : 0);
  if (Image* i = lvImg.get()) {
    // The level indexes the table of experience needed. A negative level counts as 0, and a level
    // past the end gives a need of 0 and so an empty bar. With 50 experience of a needed 200 the
    // bar stands at 0.25.
    const size_t lvl = static_cast<size_t>(std::max(p.PlayerLevel, 0));
    const int need = lvl < p.playerLvUpNeed.size() ? p.playerLvUpNeed[lvl] : 0;
    i->SetFillAmount(need > 0 ? static_cast<float>(p.PlayerExp) / need : 0);
  }
  // Crime is shown in fifths, so level 3 fills 0.6.
  if (Image* i = cirImg.get()) i->SetFillAmount(p.PlayerCrimeLv / 5.0f);
  if (Text* t = coin.get()) t->SetText(std::to_string(p.coin));
  ShowMechHealth();
  ShowHits();
  ShowPropButtons();
  if (btnCtrls.size() > 2)
    if (Button* clear = btnCtrls[2].button.get())
      if (SceneObject* group = clear->object().parent()) {
        // The clear button's whole group is switched, not just the button. Either of the two game
        // mode values can mark a siege, and either one keeps the group hidden.
        const bool siege = v.gameType == GameType::SIEGE_GAME || GM().GameMode == GameType::SIEGE_GAME;
        group->SetActive(p.PlayerCrimeLv > 0 && !siege);
      }
}

// The mech's bar hangs over its back, right across the view of the one driving it: aboard, the HUD shows
// the mech's health as a gauge beside the hero's, and the bar is back once the hero steps down.
void HudPanel::ShowMechHealth() {
  SceneObject* gauge = Node("MechBloodBack");
  if (!gauge) return;
  MechCtrl* driven = nullptr;
  // The mech in IS counts only while its MechCtrl says it is driven; one standing empty leaves
  // driven null and the gauge off.
  if (SceneObject* mech = GM().IS.get())
    if (MechCtrl* m = mech->GetBehaviour<MechCtrl>(); m && m->driven()) driven = m;
  if (gauge->activeSelf() != (driven != nullptr)) gauge->SetActive(driven != nullptr);
  if (!driven) {
    // This runs each frame while nobody drives, so the bar comes back without the stepping down
    // code having to know of it.
    if (SceneObject* mech = GM().IS.get())
      if (MechCtrl* m = mech->GetBehaviour<MechCtrl>())
        if (SceneObject* bar = m->hpCube.get(); bar && !bar->activeSelf()) bar->SetActive(true);
    return;
  }
  if (SceneObject* bar = driven->hpCube.get(); bar && bar->activeSelf()) bar->SetActive(false);
  if (SceneObject* fill = gauge->Find("MechBlood"))
    if (Image* i = fill->GetBehaviour<Image>())
      i->SetFillAmount(driven->defcultBlood > 0 ? static_cast<float>(std::max(driven->HP, 0)) / driven->defcultBlood : 0);
}

// A hit flashes the screen's edges, is heard, and turns the arrow round the middle toward the attacker;
// below a third of the hero's health a warning blinks. Only the look and the sound change.
void HudPanel::ShowHits() {
  const PlayerConfig& p = GM().Vars().playerConfig;
  // Unscaled time lets the flash, the arrow and the sound gap run on even when the time scale is
  // 0.
  const float dt = world().time().unscaledDeltaTime;
  hitSoundWait_ = std::max(0.0f, hitSoundWait_ - dt);
  // Hits are found by comparing with the last frame's hit points, so any loss counts, whatever
  // caused it. A negative lastHP_ means there is nothing to compare with yet, and healing sets
  // nothing off.
  if (lastHP_ >= 0 && p.HP < lastHP_) {
    hitFlash_ = 1;
    hitArrow_ = 1.5f;
    // Several guns landing together are heard as one blow, not a rattle.
    if (hitSoundWait_ <= 0)
      if (AudioManager* audio = AudioManager::Registered()) {
        audio->AudioPlayerEffect(SoundType::HeroHit);
        hitSoundWait_ = kHitSoundGap;
      }
  }
  lastHP_ = p.HP;
  // At 2.5 per second a full flash is gone in 0.4 s.
  hitFlash_ = std::max(0.0f, hitFlash_ - dt * 2.5f);
  hitArrow_ = std::max(0.0f, hitArrow_ - dt);
  if (SceneObject* o = Node("HitFlash")) {
    if (Image* i = o->GetBehaviour<Image>()) i->color.a = 0.7f * hitFlash_;
    // The panels keep their shape in a window of another one; the flash reaches the window's own edges.
    if (auto* rect = o->GetBehaviour<RectTransform>(); rect && hitFlash_ > 0 && rect->sizeDelta.x > 0) {
      const auto c = RectTransformUtility::GetWorldCorners(*o);
      const Vec2 pixelsPerUnit = Vec2{c[2].x - c[0].x, c[2].y - c[0].y} / rect->sizeDelta;
      const Screen& screen = world().Service<Screen>();
      if (pixelsPerUnit.x > 0 && pixelsPerUnit.y > 0)
        rect->sizeDelta = Vec2{static_cast<float>(screen.width()), static_cast<float>(screen.height())} / pixelsPerUnit;
    }
  }
  if (SceneObject* o = Node("LowHealth")) {
    // Multiplying by 3 avoids integer division: of 100 hit points, 33 gives 99 and warns, while 34
    // gives 102 and does not. At zero the warning is off.
    const bool low = p.defcultHP > 0 && p.HP > 0 && p.HP * 3 < p.defcultHP;
    if (o->activeSelf() != low) o->SetActive(low);
    // The sine swings the alpha between 0.2 and 1.0.
    if (Text* t = o->GetBehaviour<Text>()) t->color.a = 0.6f + 0.4f * std::sin(world().time().unscaledTime * 8);
  }
  SceneObject* arrow = Node("HitArrow");
  Image* arrowImage = arrow ? arrow->GetBehaviour<Image>() : nullptr;
  if (!arrowImage) return;
  // hitArrow_ starts at 1.5 and loses one a second, so the arrow stays solid for half a second and
  // then fades over the last one.
  arrowImage->color.a = std::min(1.0f, hitArrow_);
  SceneObject* hero = GM().Player();
  Camera* cam = Camera::main(world());
  if (hitArrow_ <= 0 || !hero || !cam) return;
  // The enemy whose attack landed last, else the nearest (the one most likely firing).
  SceneObject* nearest = nullptr;
  // The first active attacker in the list is taken, looking back 1.5 s, which matches the time the
  // arrow is shown.
  for (SceneObject* o : world().Service<HeroAttackers>().Within(1.5f))
    if (o->activeInHierarchy()) {
      nearest = o;
      break;
    }
  float best = 1e30f;
  // The distance search over the enemy list is needed only when no recent attacker is still
  // active.
  if (!nearest)
    for (const ObjectRef& e : GM().enemyList)
      if (SceneObject* o = e.get(); o && o->activeInHierarchy()) {
        const float d = glm::distance(o->position(), hero->position());
        if (d < best) best = d, nearest = o;
      }
  if (!nearest) {
    // Without an enemy to point at, the arrow is hidden rather than left at its last angle.
    arrowImage->color.a = 0;
    return;
  }
  const Vec3 s = cam->WorldToScreenPoint(nearest->position());
  const Vec3 h = cam->WorldToScreenPoint(hero->position());
  Vec2 dir{s.x - h.x, s.y - h.y};
  if (s.z < 0) dir = -dir;  // behind the camera the projection is mirrored
  // An attacker at the hero's own screen point gives no direction, and normalizing a zero vector
  // would fail, so the arrow points up.
  if (glm::length(dir) < 1e-3f) dir = {0, 1};
  dir = glm::normalize(dir);
  // The arrow rides a circle of radius 220 round the middle. Taking 90 degrees off makes straight
  // up the unturned pose: up gives 90 - 90 = 0, and right gives 0 - 90 = -90.
  arrow->SetLocalPosition({dir.x * 220, dir.y * 220, 0});
  arrow->SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(dir.y, dir.x)) - 90});
}

// --- skills ----------------------------------------------------------------------------------------------

void HudPanel::InintJiNenngBtn() {
  // The HUD is also hidden while its scene is taken down, after the game manager may have gone.
  if (!GameManager::Instance()) return;
  const PlayerConfig& p = GM().Vars().playerConfig;
  const bool hulk = GM().Vars().gameDefaultConfig.isHulk;
  const auto& list = hulk ? p.skillInfos_Hulk : p.skillInfos_Iron;
  // Skill i sits on button first + i, so the third Hulk skill is button 19, the one that
  // OnSkillBtnDown cools for id 6. Moving entries in the button table breaks both places.
  const size_t first = hulk ? 17 : 4;
  for (size_t i = 0; i < list.size(); ++i) {
    // A table shorter than the skill list ends the loop; the remaining skills simply have no
    // button.
    if (first + i >= btnCtrls.size()) break;
    Button* b = btnCtrls[first + i].button.get();
    if (!b) continue;
    b->SetInteractable(!list[i].isLock);
    SetActiveChild(b, "Image", list[i].isLock);
  }
}

void HudPanel::Cool(int buttonIndex) {
  if (Button* b = BtnAt(static_cast<size_t>(buttonIndex))) StartJiNnegFree(kCooldownSteps, b);
}

// Ids belong to the buttons' wiring and are not table indexes: id 3 cools button 23. Ids 1 and 2
// also set the animator's GiftSkill number, and 1, 2 and 5 start no cooldown here.
void HudPanel::OnSkillBtnDown(int id) {
  SceneObject* hero = Hero();
  switch (id) {
    case 1:
      if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::EnergyOrb);
      CallBelow(hero, "OnGiftAirburstBomb");
      SetGiftSkill(1);
      break;
    case 2:
      CallBelow(hero, "OnGiftSuperPower");
      SetGiftSkill(2);
      break;
    case 3:
      CallBelow(hero, "OnGiftRecower");
      Cool(23);
      break;
    case 4:
      CallBelow(hero, "InitDarkHole");
      Cool(20);
      break;
    case 5:
      CallBelow(hero, "InitSuperLayzerSkill");
      break;
    case 6:
      CallBelow(hero, "OnLayZerClick");
      Cool(19);
      break;
    case 7:
      CallBelow(hero, "OnFitGroundClick");
      Cool(17);
      break;
    case 8:
      CallBelow(hero, "OnWuDiBtnClick");
      Cool(18);
      break;
    case 9:
      // The same recovery as id 3, but given by the video's callback. The hero is looked up again
      // inside it, as the one from the press may have gone by then. The cooldown starts at the
      // press and does not wait for the video.
      if (AdsManager* ads = AdsManager::Instance())
        ads->ADSVideoShow(1, [] { CallBelow(Hero(), "OnGiftRecower"); }, "看广告恢复生命值");
      Cool(23);
      break;
    default:
      log::Warning("OnSkillBtnDown: no skill button {}", id);
      break;
  }
}

void HudPanel::StartJiNnegFree(int iceLength, Button* button) {
  if (!button || iceLength <= 0) return;
  StartSequence(Cooldown(iceLength, button));
}

Sequence HudPanel::Cooldown(int iceLength, Handle<Button> button) {
  // The image is looked up afresh on each use, because the button or its Ice child can vanish
  // during a wait; no raw pointer is kept across one.
  auto ice = [&]() -> Image* {
    if (!button) return nullptr;
    SceneObject* o = button->object().Find("Ice");
    return o ? o->GetBehaviour<Image>() : nullptr;
  };
  if (!button) co_return;
  // Entering the button here lets OnHide restore it if the sequence is cut short.
  cooling_.push_back(button);
  button->SetInteractable(false);
  if (Image* i = ice()) i->SetFillAmount(1);
  for (int step = 0; step < iceLength; ++step) {
    // Each step takes an equal share off the full cover: 50 steps take 0.02 each.
    if (Image* i = ice()) i->SetFillAmount(i->fillAmount - 1.0f / iceLength);
    // Repeated at every step because InintJiNenngBtn, if called meanwhile, sets the button from
    // its lock state alone and would wake it early.
    if (button) button->SetInteractable(false);
    co_await WaitSeconds(0.01f);
  }
  if (button) button->SetInteractable(true);
  if (Image* i = ice()) i->SetFillAmount(0);
  // Taken off the list once restored, so a later OnHide leaves it alone.
  std::erase(cooling_, button);
}

void HudPanel::OnHide() {
  // Hiding the HUD ends its sequences; a cooldown cut short must not leave its button dead.
  for (Handle<Button>& b : cooling_) {
    if (!b) continue;
    b->SetInteractable(true);
    if (SceneObject* o = b->object().Find("Ice"))
      if (Image* i = o->GetBehaviour<Image>()) i->SetFillAmount(0);
  }
  cooling_.clear();
  // The loop above enables every cooling button without looking at locks, so the lock states have
  // to be applied again afterwards.
  InintJiNenngBtn();
}

// --- attacks ---------------------------------------------------------------------------------------------

void HudPanel::OnAttackSwitchBtnDown() {
  // The old type is read before the switch, and both icons follow from it: the right one marks
  // Laser, the left one Gatling. The hero gets the new type by name.
  const bool wasLaser = normalAttackType == NormalSkillType::Laser;
  normalAttackType = wasLaser ? NormalSkillType::Gatling : NormalSkillType::Laser;
  if (btnCtrls.size() > 0) {
    Button* b = btnCtrls[0].button.get();
    SetActiveChild(b, "RightIconChoose", !wasLaser);
    SetActiveChild(b, "LeftIconChoose", wasLaser);
  }
  SetFieldBelow(Hero(), "normalSkillType", NameOf(normalAttackType));
  FeatureTally::Note(world(), "normalAttackSwitch");
}

void HudPanel::OnSpecialSwitchBtnDown() {
  // Works as the normal attack switch does, on button 1, with the right icon for Robot and the
  // left for Rocket.
  const bool wasRobot = specialAttackType == SpecialSkillType::Robot;
  specialAttackType = wasRobot ? SpecialSkillType::Rocket : SpecialSkillType::Robot;
  if (btnCtrls.size() > 1) {
    Button* b = btnCtrls[1].button.get();
    SetActiveChild(b, "RightIconChoose", !wasRobot);
    SetActiveChild(b, "LeftIconChoose", wasRobot);
  }
  SetFieldBelow(Hero(), "specialSkillType", NameOf(specialAttackType));
  FeatureTally::Note(world(), "specialSwitch");
}

void HudPanel::OnAttackBtnDown() { CallBelow(Hero(), "OnHulkFitBtnDown"); }

// --- props -----------------------------------------------------------------------------------------------

namespace {
PropCarrier* Carrier() {
  SceneObject* hero = Hero();
  return hero ? hero->GetBehaviour<PropCarrier>() : nullptr;
}
}  // namespace

void HudPanel::GeyThingBtn() {
  if (PropCarrier* c = Carrier()) c->PickUp();
  // Zero makes the next look due at once, so the buttons change without waiting out
  // kPropLookSeconds.
  nextPropLook_ = 0;
}

void HudPanel::ThrowThingBtn() {
  if (PropCarrier* c = Carrier()) c->Throw();
  nextPropLook_ = 0;
}

// The pick-up shows only while there is something in reach, saying what it takes; the throw while a prop
// is held. Both sit in the melee hero's attack group, which is hidden aboard the mech. What is in reach is
// looked at a few times a second (and at once after a press), as a walk brings props in and out of reach.
void HudPanel::ShowPropButtons() {
  SceneObject* group = object().Find("HulkFitBtn");
  // A hidden group costs no look, and nextPropLook_ stays as it was.
  if (!group || !group->activeInHierarchy()) return;
  const double now = world().time().time;
  if (now < nextPropLook_) return;
  nextPropLook_ = now + kPropLookSeconds;
  SceneObject* pick = group->Find("GetThingBtn");
  SceneObject* toss = group->Find("ThrowThingBtn");
  if (!pick || !toss) return;
  PropCarrier* carrier = Carrier();
  const PropCarrier::Offer offer = carrier ? carrier->WhatNow() : PropCarrier::Offer::None;
  // Two offers share the pick-up button; the label below tells them apart.
  const bool picks = offer == PropCarrier::Offer::PickUp || offer == PropCarrier::Offer::TearOffGun;
  if (pick->activeSelf() != picks) pick->SetActive(picks);
  if (toss->activeSelf() != (offer == PropCarrier::Offer::Throw)) toss->SetActive(offer == PropCarrier::Offer::Throw);
  if (picks)
    if (SceneObject* label = pick->Find("Text"))
      if (Text* t = label->GetBehaviour<Text>()) {
        const char* says = offer == PropCarrier::Offer::TearOffGun ? "拆炮管" : "拾取";
        if (t->text != says) t->SetText(says);
      }
}

// --- crime -----------------------------------------------------------------------------------------------

void HudPanel::OnClearCirmleBtnDown() {
  GameManager& gm = GM();
  PlayerConfig& p = gm.Vars().playerConfig;
  if (p.coin < kClearCrimePrice) return;
  // The balance is read before the attacks and written back less the price afterwards, so coin
  // changes made in between do not count. With 500 coins the player ends at 500 less the price.
  const int balance = p.coin;
  p.PlayerCrimeLv = 0;
  p.PlayerCrimeValue = 0;
  if (btnCtrls.size() > 2)
    if (Button* clear = btnCtrls[2].button.get())
      if (SceneObject* group = clear->object().parent()) group->SetActive(false);
  // Every enemy tag, by its kind: armoured cars, soldiers, helicopters, tanks, in that order.
  using ToolTypes::EnemyKind;
  const EnemyKind order[] = {EnemyKind::ArmoredCar, EnemyKind::Soldier, EnemyKind::Helicopter, EnemyKind::Tank};
  // Handles are gathered for all kinds before anyone is attacked, so a blow that removes an object
  // cannot upset the search, and one already gone is skipped. The outer list keeps the order of
  // kinds.
  std::vector<std::vector<ObjectRef>> lists(std::size(order));
  for (TargetMarker* tag : world().FindObjectsOfType<TargetMarker>())
    for (size_t k = 0; k < std::size(order); ++k)
      if (tag->enemyType == order[k]) lists[k].push_back(tag->object().handle());
  for (const auto& list : lists)
    for (const ObjectRef& o : list)
      if (SceneObject* target = o.get()) world().SendMessage(*target, "BeAttack", 1000);
  StartSequence(ClearCrimeAfterKills());
  p.coin = balance - kClearCrimePrice;
  FeatureTally::Note(world(), "clearCrime");
}

Sequence HudPanel::ClearCrimeAfterKills() {
  // Crime is zeroed at once and then after each of four waits of a second, so crime added in those
  // seconds does not stay. The last pass has no wait after it.
  for (int i = 0; i < 5; ++i) {
    PlayerConfig& p = GM().Vars().playerConfig;
    p.PlayerCrimeLv = 0;
    p.PlayerCrimeValue = 0;
    if (i < 4) co_await WaitSeconds(1);
  }
}

void HudPanel::OnSettingBtnDown() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  // The true keeps the HUD visible behind the settings.
  GetPanel(PanelType::SET_PANEL, true);
}

// --- mech ------------------------------------------------------------------------------------------------

SceneObject* HudPanel::Crosshair() const {
  // The crosshair is on a canvas of its own, so it is found by name through the world and not
  // below this panel.
  SceneObject* overlay = world().FindByName("Canvas_Secound");
  return overlay ? overlay->Find("zhunXin") : nullptr;
}

void HudPanel::SetGroup(std::string_view name, bool on) {
  if (SceneObject* o = object().Find(name)) o->SetActive(on);
}

// Boarding makes the mech a child of the hero, so moving the hero carries it along. The hero's
// body is hidden by its renderer only, as switching off the hero object would take the mech with
// it. OnDownISBtnDown undoes the parenting, camera, crosshair and button groups, so a change here
// usually needs its counterpart there.
void HudPanel::OnUPISBtnDown() {
  GameManager& gm = GM();
  SceneObject* mech = gm.IS.get();
  SceneObject* hero = Hero();
  if (!mech || !hero) return;
  for (auto [index, on] : {std::pair{14, false}, std::pair{15, true}, std::pair{5, false}})
    if (Button* b = BtnAt(static_cast<size_t>(index))) b->object().SetActive(on);
  if (Renderer* body = Body(hero)) body->SetEnabled(false);
  if (SceneObject* z = Crosshair()) z->SetActive(true);
  mech->SetParent(hero, false);
  // Set after the parenting, since these values are relative to the hero: the mech is lowered 1.22
  // and turned to face as the hero does.
  mech->SetLocalPosition({0, -1.22f, 0});
  mech->SetLocalRotation(Quat{1, 0, 0, 0});
  gm.Isdrive(true);
  // The camera rig now takes its state from the mech's animator; stepping down clears that source
  // again.
  if (CameraRig* rig = world().FindObjectOfType<CameraRig>())
    if (Animator* a = mech->GetBehaviourInChildren<Animator>(true)) BindCameraRigToAnimator(*rig, *a);
  for (const char* g : {"FitBord", "FlyBord", "HulkFitBtn", "HulkSkillBtnGroup"}) SetGroup(g, false);
  SetGroup("IsFit", true);
  if (SceneObject* cam = world().FindByName("Camerarole")) cam->SetLocalPosition({-0.07f, 3.66f, 3.23f});
}

void HudPanel::OnDownISBtnDown() {
  GameManager& gm = GM();
  SceneObject* mech = gm.IS.get();
  SceneObject* hero = Hero();
  if (!mech || !hero) return;
  if (SceneObject* z = Crosshair()) z->SetActive(false);
  if (Button* b = BtnAt(15)) b->object().SetActive(false);
  if (Button* b = BtnAt(5)) b->object().SetActive(true);
  if (SceneObject* cam = world().FindByName("Camerarole")) cam->SetLocalPosition({-0.023f, 1.215f, 0.762f});
  if (Renderer* body = Body(hero)) body->SetEnabled(true);
  mech->SetParent(nullptr, true);
  // The mech was held at the hero's own spot, so it is moved 2 units ahead to keep the two apart.
  mech->SetPosition(mech->position() + hero->forward() * 2.0f);
  gm.Isdrive(false);
  if (CameraRig* rig = world().FindObjectOfType<CameraRig>()) rig->SetStateSource(nullptr);
  // Boarding hid all four groups, so the ones to bring back are chosen by hero kind, as in
  // InitPanelType.
  const bool hulk = gm.Vars().gameDefaultConfig.isHulk;
  SetGroup("HulkFitBtn", hulk);
  SetGroup("HulkSkillBtnGroup", hulk);
  SetGroup("FitBord", !hulk);
  SetGroup("FlyBord", !hulk);
  SetGroup("IsFit", false);
}

void HudPanel::OnRocketIsBtnDown() {
  if (SceneObject* mech = GM().IS.get()) CallBelow(mech, "OnFeiDanBtnClick");
}
void HudPanel::IsAttackStart() {
  if (SceneObject* mech = GM().IS.get()) CallBelow(mech, "ShootStart");
}
void HudPanel::IsAttackStartEnd() {
  if (SceneObject* mech = GM().IS.get()) CallBelow(mech, "ShootEnd");
}

// --- test buttons ----------------------------------------------------------------------------------------

void HudPanel::OnBloodChange(int INDEX) { GM().HPChange(INDEX); }
void HudPanel::OnExpChange() { GM().ExpChange(10); }
void HudPanel::OnCirChange() { GM().CirValeChange(10); }
void HudPanel::OnCoinChange() { GM().GetCoin(100); }

// --- mission board ---------------------------------------------------------------------------------------

void HudPanel::OnMissionOkBtnDown() {
  if (SceneObject* board = missionBoard.get()) {
    // A fade still under way is stopped first, so it does not go on working on a board that is
    // already closed.
    world().Service<Tweens>().Kill(board->handle());
    board->SetActive(false);
  }
  missionShow = false;
}

void HudPanel::MissionUIShow(std::string info) {
  SceneObject* board = missionBoard.get();
  if (!board) return;
  Text* text = nullptr;
  if (SceneObject* o = board->Find("Info")) text = o->GetBehaviour<Text>();
  if (text) text->SetText("");
  board->SetActive(true);
  missionShow = true;
  CanvasGroup* group = board->GetBehaviour<CanvasGroup>();
  if (text) text->SetText(std::move(info));
  // Without a CanvasGroup there is no fade and no timed call; the board stays up until something
  // else closes it, such as the OK button.
  if (!group) return;
  Handle<CanvasGroup> g = group;
  Handle<HudPanel> self = handle<HudPanel>();
  // A new mission can arrive during the last one's fade; two fades on one board would both write
  // its alpha.
  world().Service<Tweens>().Kill(board->handle());
  world().Service<Tweens>()
      .Fade(board->handle(), [g] { return g ? g->alpha : 0.0f; }, [g](const float& a) { if (g) g->alpha = a; }, 1.0f,
            0.5f)
      .OnComplete([self] { if (self) self->Invoke("HideMession", 2.0f); });
}

void HudPanel::HideMission() {
  SceneObject* board = missionBoard.get();
  if (!board) return;
  CanvasGroup* group = board->GetBehaviour<CanvasGroup>();
  Handle<HudPanel> self = handle<HudPanel>();
  ObjectRef b = board->handle();
  // Shared by both ways of closing: called at once when there is no CanvasGroup to fade, or after
  // the 0.15 s fade, when the panel or board may no longer exist.
  auto done = [self, b] {
    if (!self) return;
    self->missionShow = false;
    if (SceneObject* o = b.get()) o->SetActive(false);
  };
  if (!group) {
    done();
    return;
  }
  Handle<CanvasGroup> g = group;
  world().Service<Tweens>()
      .Fade(b, [g] { return g ? g->alpha : 0.0f; }, [g](const float& a) { if (g) g->alpha = a; }, 0.0f, 0.15f)
      .OnComplete(done);
}

}  // namespace hc
