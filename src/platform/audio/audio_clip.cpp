/*
 * Turns the JSON clip list into shared, immutable AudioClip objects and resolves the names found
 * in content to them. One library serves the whole process and fills itself lazily: the first
 * lookup reads the clips file, unless clips were added by hand before. Parsing gathers everything
 * in a local map and merges it only at the end, so a list that fails halfway leaves the library as
 * it was.
 */
#include "platform/audio/audio_clip.h"

#include <filesystem>

#include "platform/content.h"

namespace hc {

AudioClipLibrary& AudioClipLibrary::Shared() {
  static AudioClipLibrary lib;
  return lib;
}

std::string AudioClipLibrary::ClipsFile() { return ContentRoot() + "/audio/clips.json"; }

// A bad file throws out of Add before loaded_ is set, so the next lookup reads the file again.
void AudioClipLibrary::EnsureLoaded() {
  if (loaded_) return;
  std::string file = ClipsFile();
  if (std::filesystem::exists(file)) Add(ReadJsonFile(file), file, ContentRoot());
  loaded_ = true;  // a missing file: no clips
}

// An unknown name gives an empty reference, not an error; ReadContent is what turns that into a
// failure.
AudioClipRef AudioClipLibrary::Find(const std::string& name) {
  EnsureLoaded();
  auto it = clips_.find(name);
  return it == clips_.end() ? AudioClipRef{} : AudioClipRef{it->second};
}

void AudioClipLibrary::Add(const Json& j, const std::string& fileName, const std::string& baseDir) {
  ReadContext ctx;
  ctx.file = fileName;
  ctx.field = "clips";
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    ctx.Fail("expected {\"clips\": { \"<name>\": {\"length\": seconds, \"file\": \"audio/x.wav\"} }}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "clips") {
      ctx.field = it.key();
      ctx.Fail("unknown field");
    }
  std::map<std::string, std::shared_ptr<const AudioClip>> read;
  for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
    const std::string where = "clips." + it.key();
    ctx.field = where;
    if (!it->is_object()) ctx.Fail("expected an object with \"length\"");
    auto clip = std::make_shared<AudioClip>();
    clip->name = it.key();
    for (auto f = it->begin(); f != it->end(); ++f) {
      ctx.field = where + "." + f.key();
      if (f.key() == "length") {
        ReadValue(*f, clip->length, ctx);
        // Written as a negation so that NaN is refused too; `length <= 0` would let it through.
        if (!(clip->length > 0)) ctx.Fail("a clip's length must be more than 0 seconds");
      } else if (f.key() == "file") {
        std::string rel;
        ReadValue(*f, rel, ctx);
        // An empty "file" counts as no file at all, so the clip is still accepted.
        if (rel.empty()) continue;
        std::filesystem::path p(rel);
        if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
        if (!std::filesystem::is_regular_file(p)) ctx.Fail("no sound file at \"" + p.string() + "\"");
        clip->file = p.string();
      } else {
        ctx.Fail("unknown field");
      }
    }
    // A length still at its default 0 means the field never appeared; a zero or negative one has
    // already failed above.
    if (!(clip->length > 0)) {
      ctx.field = where + ".length";
      ctx.Fail("missing");
    }
    read[it.key()] = std::move(clip);
  }
  // A clip of the same name is replaced here, while references handed out earlier keep the old one
  // alive.
  for (auto& [k, v] : read) clips_[k] = std::move(v);
  loaded_ = true;
}

// Resetting loaded_ makes the next Find read the clips file again.
void AudioClipLibrary::Clear() {
  clips_.clear();
  loaded_ = false;
}

void ReadContent(const Json& j, AudioClipRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.clip.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the name of a sound clip or null");
  out = AudioClipLibrary::Shared().Find(j.get<std::string>());
  if (!out) ctx.Fail("no sound clip named \"" + j.get<std::string>() + "\" in " + AudioClipLibrary::ClipsFile());
}

Json WriteContent(const AudioClipRef& r) { return r.clip ? Json(r.clip->name) : Json(nullptr); }

}  // namespace hc
