#pragma once
// A random material at creation: the object's mesh gets one of `materialsChange`, drawn from the world's
// random. Props and cars carry it.
#include <vector>

#include "platform/behaviour.h"
#include "platform/render/material.h"

namespace hc {

class RandomMaterial : public Behaviour {
 public:
  std::vector<MaterialRef> materialsChange;
  HC_FIELDS(RandomMaterial, materialsChange)
  HC_CONTENT_KEY("ChangeMaterial")

  void Start() override;
};

}  // namespace hc
