#pragma once
// The super laser's beam: while it runs, a line is drawn each frame from the beam object to the crosshair's
// target (1 unit up) or, with no target, to the aim point, with a start and an end effect. The beam itself
// hurts nothing; the end effect's authored volume does.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/line_renderer.h"

namespace hc {

class SuperLaserBeam : public Behaviour {
 public:
  std::vector<ObjectRef> beamLineTemplates;
  std::vector<ObjectRef> beamStartTemplates;
  std::vector<ObjectRef> beamEndTemplates;
  int currentBeam = 0;
  ObjectRef beamStart, beamEnd, beam;  // the running beam's clones
  Handle<LineRenderer> line;
  float beamEndOffset = 1;
  float textureScrollSpeed = 8;
  float textureLengthScale = 3;
  bool isStartLazer = false;
  Vec3 hitPint{0, 0, 0};
  HC_FIELDS(SuperLaserBeam, beamLineTemplates, beamStartTemplates, beamEndTemplates, currentBeam, beamStart,
            beamEnd, beam, line, beamEndOffset, textureScrollSpeed, textureLengthScale, isStartLazer, hitPint)
  HC_CONTENT_KEY("MagicBeamScript")
  HC_OPERATIONS(StartLazer, (ExitLaser, "ExcitLazer"))

  void StartLazer();
  void ExitLaser();
  void CreatLayzer() {}
  void Update() override;
  // The clones lie outside this object: they go with it.
  void OnDestroy() override;

 private:
  float scroll_ = 0;
};

}  // namespace hc
