/*
 * Loads animator controllers and body masks from the content folder on demand and keeps them by
 * name. A controller is read from its own file when first asked for, whereas the masks share one
 * file that is read in full at the first mask lookup. Content added inline goes into the same
 * maps, so later lookups find it there. Nothing here locks, so callers on several threads must
 * keep their calls apart.
 */
#include "platform/anim/animation_library.h"

#include <filesystem>

#include "platform/content.h"

namespace hc {

AnimationLibrary& AnimationLibrary::Shared() {
  static AnimationLibrary lib;
  return lib;
}

std::string AnimationLibrary::MasksFile() { return ContentRoot() + "/animators/masks.json"; }

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
  auto it = controllers_.find(name);
  if (it != controllers_.end()) return it->second;
  // Names become file names, so only plain names are accepted.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw ContentError("animation controller name \"" + name + "\" must be a plain name");
  std::string file = ContentRoot() + "/animators/" + name + ".json";
  Json j = ReadJsonFile(file);
  auto c = AnimatorController::FromJson(j, name, file);
  // Stored only after parsing succeeds, so a file that throws leaves no entry and is read again at
  // the next request.
  controllers_[name] = c;
  return c;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::AddController(const std::string& name, const Json& j) {
  auto c = AnimatorController::FromJson(j, name, name + " (inline)");
  // Replaces any controller of that name; holders of the old shared pointer keep theirs.
  controllers_[name] = c;
  return c;
}

void AnimationLibrary::EnsureMasks() {
  if (masksLoaded_) return;
  masksLoaded_ = true;
  std::string file = MasksFile();
  // A missing file leaves masksLoaded_ set, so the folder is not checked again until Clear.
  if (!std::filesystem::exists(file)) return;
  try {
    AddMasks(ReadJsonFile(file), file);
  } catch (...) {
    masksLoaded_ = false;  // a fixed file is read again on the next lookup
    throw;
  }
}

std::shared_ptr<AvatarMask> AnimationLibrary::FindMask(const std::string& name) {
  EnsureMasks();
  auto it = masks_.find(name);
  return it == masks_.end() ? nullptr : it->second;
}

void AnimationLibrary::AddMasks(const Json& j, const std::string& fileName) {
  ReadContext ctx;
  ctx.file = fileName;
  if (!j.is_object() || !j.contains("masks") || !j["masks"].is_object()) {
    ctx.field = "masks";
    ctx.Fail("expected {\"masks\": { \"<name>\": { \"<BodyPart>\": true|false } }}");
  }
  // Everything is checked before anything is added, so a bad file adds nothing.
  std::map<std::string, std::shared_ptr<AvatarMask>> read;
  for (auto it = j["masks"].begin(); it != j["masks"].end(); ++it) {
    ctx.field = "masks." + it.key();
    if (!it->is_object()) ctx.Fail("expected an object of body parts");
    auto mask = std::make_shared<AvatarMask>(it.key());
    for (auto p = it->begin(); p != it->end(); ++p) {
      ctx.field = "masks." + it.key() + "." + p.key();
      auto part = BodyPartFromName(p.key());
      if (!part) ctx.Fail("unknown body part (Root, Body, Head, LeftLeg, RightLeg, LeftArm, RightArm, ...)");
      if (!p->is_boolean()) ctx.Fail("expected true or false");
      mask->SetHumanoidBodyPartActive(*part, p->get<bool>());
    }
    read[it.key()] = std::move(mask);
  }
  for (auto& [k, v] : read) masks_[k] = std::move(v);
  // Masks given inline before the first lookup also count as loaded, so masks.json is then not
  // read until Clear.
  masksLoaded_ = true;
}

void AnimationLibrary::Clear() {
  controllers_.clear();
  masks_.clear();
  masksLoaded_ = false;
}

}  // namespace hc
