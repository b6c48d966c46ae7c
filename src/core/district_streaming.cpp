/*
 * Fades child objects out and in by their distance to `player`. Start records the direct children,
 * starts the Hide sequence and makes a first decision for each part; the sequence then repeats the
 * decision in passes. Both go through ObjectHide and ObjectShow, which keep a part in at most one
 * of hideObjects and showObjects. That membership makes a repeated decision return early, so a
 * running fade is not restarted on every pass.
 */
#include "core/district_streaming.h"

#include <algorithm>
#include <limits>

#include "core/material_modes.h"
#include "platform/behaviour_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(DistrictStreaming);

namespace {
bool Contains(const std::vector<ObjectRef>& list, const SceneObject* o) {
  return std::any_of(list.begin(), list.end(), [o](const ObjectRef& r) { return r.get() == o; });
}
void Remove(std::vector<ObjectRef>& list, const SceneObject* o) {
  std::erase_if(list, [o](const ObjectRef& r) { return r.get() == o; });
}
// About 0.047: a fade-out ends here rather than at 0, and the part is then switched off.
constexpr float kHiddenAlpha = 12.0f / 255.0f;
}  // namespace

bool DistrictStreaming::IsHidden(const SceneObject* part) const { return Contains(hideObjects, part); }
bool DistrictStreaming::IsShown(const SceneObject* part) const { return Contains(showObjects, part); }

float DistrictStreaming::DistanceToPlayer(const SceneObject& part) const {
  SceneObject* p = player.get();
  // Without a reference nothing is decided: NaN compares false against both thresholds.
  return p ? Distance(part.position(), p->position()) : std::numeric_limits<float>::quiet_NaN();
}

void DistrictStreaming::Start() {
  nodes.clear();
  for (SceneObject* c : object().children()) nodes.push_back(c->handle());
  StartSequence(Hide());
  std::vector<ObjectRef> parts = nodes;
  for (const ObjectRef& r : parts) {
    SceneObject* part = r.get();
    if (!part) continue;
    float d = DistanceToPlayer(*part);
    if (d > disHide) ObjectHide(part);
    if (d < disHide) ObjectShow(part);
  }
}

Sequence DistrictStreaming::Hide() {
  for (;;) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (SceneObject* part = nodes[i].get()) {
        float d = DistanceToPlayer(*part);
        // A distance between the two thresholds changes nothing: with disShow 30 and disHide 40, a
        // part at 35 keeps its state.
        if (d > disHide) ObjectHide(part);
        if (d < disShow) ObjectShow(part);
      }
      // The counter carries over between passes and also counts parts that are gone. It starts at
      // 10, so the first pause follows the 11th entry and later ones every 21st.
      if (lodCounts >= 20) {
        co_await WaitSeconds(0.01f);
        lodCounts = 0;
      } else {
        ++lodCounts;
      }
    }
    co_await WaitSeconds(3.0f);
  }
}

void DistrictStreaming::ObjectHide(SceneObject* part) {
  if (!part) return;
  // Leaving the other list first matters: a stale entry there would make the next ObjectShow
  // return early.
  Remove(showObjects, part);
  if (IsHidden(part)) return;
  hideObjects.push_back(part->handle());
  auto* renderer = part->GetBehaviour<MeshRenderer>();
  if (!renderer) return;
  Tweens& tweens = world().Service<Tweens>();
  // A fade-in still running would otherwise finish after this decision and leave the part half drawn.
  tweens.Kill(part->handle());
  ObjectRef owner = part->handle();
  for (const MaterialPtr& m : renderer->GetMaterials()) {
    MaterialModes::SetMaterialRenderingMode(*m, RenderingMode::Transparent);
    Color to = m->color();
    to.a = kHiddenAlpha;
    tweens.Color(owner, [m] { return m->color(); }, [m](const Color& c) { m->SetColor(c); }, to, 0.4f)
        .OnComplete([owner] {
          if (SceneObject* p = owner.get()) p->SetActive(false);
        });
  }
}

void DistrictStreaming::ObjectShow(SceneObject* part) {
  if (!part) return;
  Remove(hideObjects, part);
  if (IsShown(part)) return;
  showObjects.push_back(part->handle());
  auto* renderer = part->GetBehaviour<MeshRenderer>();
  if (!renderer) return;
  Tweens& tweens = world().Service<Tweens>();
  // A fade-out still running would switch the part off after it was shown.
  tweens.Kill(part->handle());
  ObjectRef owner = part->handle();
  for (const MaterialPtr& m : renderer->GetMaterials()) {
    MaterialModes::SetMaterialRenderingMode(*m, RenderingMode::Transparent);
    Color c = m->color();
    c.a = 0;
    // Alpha drops to 0 before the part is switched on, so it does not flash at its old opacity.
    m->SetColor(c);
    part->SetActive(true);
    tweens.Fade(owner, [m] { return m->color(); }, [m](const Color& v) { m->SetColor(v); }, 1.0f, 1.0f)
        .OnComplete([m] { MaterialModes::SetMaterialRenderingMode(*m, RenderingMode::Opaque); });
  }
}

}  // namespace hc
