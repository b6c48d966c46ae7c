#pragma once
// A random look at creation: the object's children are model variants (all but the last, which stays as it
// is) and one of them, drawn from the world's random, is shown. Civilians and soldiers carry it.
#include <string>
#include <vector>

#include "core/model_type.h"
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

struct SkinModelChange {
  std::string name;  // "1", "2", ...
  ModelType modelType = ModelType::NPC;
  std::vector<ObjectRef> _model;  // the parts shown together for this variant
  int index = 0;                  // 1-based
  HC_STRUCT(SkinModelChange, name, modelType, _model, index)
};

class RandomLook : public Behaviour {
 public:
  std::vector<SkinModelChange> skinModelChange;
  HC_FIELDS(RandomLook, skinModelChange)
  HC_CONTENT_KEY("ChangeSkin")
  HC_OPERATIONS(ChangeSkins)

  // The authoring step: one variant per child but the last.
  void RebuildVariants();
  // Hides every variant, then shows variant `index` (0-based place in the list); -1 shows none. An index
  // outside the list is an error and changes nothing.
  void ChangeSkins(int index);

  void Awake() override;
  void Start() override;
};

}  // namespace hc
