#pragma once
// A beam shot from its object towards a target: it ends where a ray along that direction strikes, pulled
// back by `beamEndOffset`, or 100 units out when nothing is struck. The templates are stepped through with
// nextBeam / previousBeam.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/render/line_renderer.h"

namespace hc {

class TargetedBeam : public Behaviour {
 public:
  std::vector<ObjectRef> beamLineTemplates;
  std::vector<ObjectRef> beamStartTemplates;
  std::vector<ObjectRef> beamEndTemplates;
  int currentBeam = 0;
  ObjectRef beamStart, beamEnd, beam;
  Handle<LineRenderer> line;
  float beamEndOffset = 1;
  float textureScrollSpeed = 8;
  float textureLengthScale = 3;
  bool isBeaming = false;
  ObjectRef target;
  HC_FIELDS(TargetedBeam, beamLineTemplates, beamStartTemplates, beamEndTemplates, currentBeam, beamStart,
            beamEnd, beam, line, beamEndOffset, textureScrollSpeed, textureLengthScale, isBeaming, target)
  HC_CONTENT_KEY("PolygonBeamCtrlScript")
  HC_OPERATIONS(BeamShootStart, BeamShootEnd, nextBeam, previousBeam)

  static constexpr float kReachWithoutHit = 100;

  void BeamShootStart();
  void BeamShootEnd();
  void nextBeam();
  void previousBeam();
  void Update() override;
  void OnDestroy() override;

 private:
  void Step(int by);
  float scroll_ = 0;
};

}  // namespace hc
