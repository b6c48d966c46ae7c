#pragma once
// The loaded animation content: controllers by name (content/animators/<Name>.json) and body masks
// (content/animators/masks.json), each read once and shared.
//
// masks.json: { "masks": { "HulkUpperBody": { "LeftLeg": false, "RightLeg": false } } }  (unnamed parts are on)
#include <map>
#include <memory>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/anim/avatar_mask.h"

namespace hc {

class AnimationLibrary {
 public:
  static AnimationLibrary& Shared();
  static std::string MasksFile();

  // Loads on first use; throws ContentError naming the file and field of a bad file.
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);
  // Null if there is no such mask (masks.json is read on the first lookup; a missing file means no masks).
  std::shared_ptr<AvatarMask> FindMask(const std::string& name);

  // For tools and tests: content given inline instead of read from the content folder.
  std::shared_ptr<const AnimatorController> AddController(const std::string& name, const Json& j);
  void AddMasks(const Json& j, const std::string& fileName);
  void Clear();

 private:
  void EnsureMasks();
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::map<std::string, std::shared_ptr<AvatarMask>> masks_;
  bool masksLoaded_ = false;
};

}  // namespace hc
