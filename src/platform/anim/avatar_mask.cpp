/*
 * Translates body parts to and from their names, switches parts of a mask on and off, and resolves
 * masks named in content through the shared AnimationLibrary. The enum's value is the index into
 * both the name table and a mask's switches.
 */
#include "platform/anim/avatar_mask.h"

#include "platform/anim/animation_library.h"
#include "platform/log.h"

namespace hc {

namespace {
// Must follow the order of AvatarMaskBodyPart. A part added there without a name here leaves a
// null entry, which BodyPartFromName would then compare against.
constexpr const char* kPartNames[kBodyPartCount] = {"Root",    "Body",        "Head",         "LeftLeg",
                                                     "RightLeg", "LeftArm",    "RightArm",     "LeftFingers",
                                                     "RightFingers", "LeftFootIK", "RightFootIK"};
}

const char* BodyPartName(AvatarMaskBodyPart p) {
  int i = static_cast<int>(p);
  return i >= 0 && i < kBodyPartCount ? kPartNames[i] : "?";
}

std::optional<AvatarMaskBodyPart> BodyPartFromName(std::string_view name) {
  for (int i = 0; i < kBodyPartCount; ++i)
    if (name == kPartNames[i]) return static_cast<AvatarMaskBodyPart>(i);
  return std::nullopt;
}

// An out-of-range part counts as inactive; the range tests come first to guard the array access.
bool AvatarMask::GetHumanoidBodyPartActive(AvatarMaskBodyPart p) const {
  int i = static_cast<int>(p);
  return i >= 0 && i < kBodyPartCount && parts_[i];
}

void AvatarMask::SetHumanoidBodyPartActive(AvatarMaskBodyPart p, bool on) {
  int i = static_cast<int>(p);
  if (i < 0 || i >= kBodyPartCount) {
    log::Warning("AvatarMask \"{}\": no body part {}", name_, i);
    return;
  }
  parts_[i] = on;
}

void ReadContent(const Json& j, AvatarMaskRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.mask.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the name of a body mask or null");
  // Assigned before the check, so a failed lookup leaves the reference null.
  out.mask = AnimationLibrary::Shared().FindMask(j.get<std::string>());
  if (!out.mask) ctx.Fail("no body mask named \"" + j.get<std::string>() + "\" in " + AnimationLibrary::MasksFile());
}

Json WriteContent(const AvatarMaskRef& r) { return r.mask ? Json(r.mask->name()) : Json(nullptr); }

}  // namespace hc
