/*
 * Supplies the enum names for image settings, keeps the fill amount within 0 to 1, and sizes an
 * image to its sprite using the sprite table and the object's RectTransform.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace hc {

std::span<const EnumName<ImageType>> EnumNames(ImageType) {
  // Static because the returned span only points at the array, which must outlive the call.
  static const EnumName<ImageType> names[] = {{"Simple", ImageType::Simple},
                                              {"Sliced", ImageType::Sliced},
                                              {"Tiled", ImageType::Tiled},
                                              {"Filled", ImageType::Filled}};
  return names;
}

std::span<const EnumName<FillMethod>> EnumNames(FillMethod) {
  static const EnumName<FillMethod> names[] = {{"Horizontal", FillMethod::Horizontal},
                                               {"Vertical", FillMethod::Vertical},
                                               {"Radial360", FillMethod::Radial360}};
  return names;
}

void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

// Clamped again on reading, since the public field can be set without SetFillAmount.
float Image::fill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

bool Image::SetNativeSize() {
  if (sprite.empty()) {
    log::Warning("SetNativeSize on \"{}\": the image has no sprite", object().name());
    return false;
  }
  const SpriteInfo* info = Sprites().Find(sprite.name);
  if (!info) {
    log::Warning("SetNativeSize on \"{}\": sprite \"{}\" has no size in content/ui/sprites.json", object().name(),
                 sprite.name);
    return false;
  }
  RectTransform* rt = object().GetBehaviour<RectTransform>();
  // Reached only once the sprite's size is known, so a failed call never adds a RectTransform.
  if (!rt) rt = object().AddBehaviour<RectTransform>();
  // With both anchors at one point there is no stretch between them, and sizeDelta alone gives the
  // size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = info->size;
  return true;
}

HC_REGISTER_BEHAVIOUR(Image);

}  // namespace hc
