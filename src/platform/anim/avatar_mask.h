#pragma once
// Humanoid body-part masks. A mask is a shared, named asset: an animation layer that names it and the game
// code that holds it (to switch the legs on for a standing attack) see the same mask, so a part switched at
// run time changes what the layer animates from the next evaluation on.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace hc {

enum class AvatarMaskBodyPart {
  Root,
  Body,
  Head,
  LeftLeg,
  RightLeg,
  LeftArm,
  RightArm,
  LeftFingers,
  RightFingers,
  LeftFootIK,
  RightFootIK,
  LastBodyPart,
};

constexpr int kBodyPartCount = static_cast<int>(AvatarMaskBodyPart::LastBodyPart);

const char* BodyPartName(AvatarMaskBodyPart p);
std::optional<AvatarMaskBodyPart> BodyPartFromName(std::string_view name);

class AvatarMask {
 public:
  explicit AvatarMask(std::string name) : name_(std::move(name)) { parts_.fill(true); }
  const std::string& name() const { return name_; }
  bool GetHumanoidBodyPartActive(AvatarMaskBodyPart p) const;
  void SetHumanoidBodyPartActive(AvatarMaskBodyPart p, bool on);

 private:
  std::string name_;
  std::array<bool, kBodyPartCount> parts_{};
};

// A content reference to a mask by name ("mask": "HulkUpperBody"); null means no mask (every part).
struct AvatarMaskRef {
  std::shared_ptr<AvatarMask> mask;
  AvatarMask* operator->() const { return mask.get(); }
  AvatarMask* get() const { return mask.get(); }
  explicit operator bool() const { return mask != nullptr; }
  bool operator==(const AvatarMaskRef&) const = default;
};

void ReadContent(const Json& j, AvatarMaskRef& out, ReadContext& ctx);
Json WriteContent(const AvatarMaskRef& r);

}  // namespace hc
