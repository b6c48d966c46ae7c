#pragma once
// The analytics service: pages and events appended as JSON lines to a file, one line per report, flushed as
// written, so a crash loses nothing already reported.
//
//   {"t": 12.5, "kind": "event", "id": "视频统计", "value": 1, "params": {"本次请求高价视频": "0无"}}
//   kinds: "init" (with "channel" and the masked "app_key"), "page_begin", "page_end", "event"
//
// The application key is a setting and never appears in clear in the file or the log. Reports made before
// the file is known are kept and written once it is set.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/world_system.h"

namespace hc {

class World;

class Analytics : public WorldSystem {
 public:
  using Params = std::map<std::string, std::string>;
  static constexpr const char* kDefaultFileName = "analytics.jsonl";

  explicit Analytics(World& world);
  ~Analytics() override;

  // Where the lines go (the player's data folder + kDefaultFileName in the game); folders are created.
  void SetOutputPath(std::string path);
  const std::string& outputPath() const { return path_; }
  // The time written as "t": the world's game time unless another source is given.
  void SetTimeSource(std::function<double()> now) { now_ = std::move(now); }

  void Initialize(const std::string& appKey, const std::string& channel);
  bool initialized() const { return initialized_; }
  const std::string& channel() const { return channel_; }

  void PageBegin(const std::string& name);
  void PageEnd(const std::string& name);
  void Event(const std::string& id);
  void Event(const std::string& id, long long value);
  void Event(const std::string& id, const Params& params);
  void Event(const std::string& id, long long value, const Params& params);

  // "ab***yz": enough to tell keys apart, not enough to use one.
  static std::string MaskKey(const std::string& key);
  size_t pendingLines() const { return pending_.size(); }

 private:
  void Write(const std::string& kind, const std::string& id, std::optional<long long> value, const Params* params,
             const std::map<std::string, std::string>& extra = {});
  void Flush();

  World& world_;
  std::function<double()> now_;
  std::string path_;
  std::ofstream out_;
  std::vector<std::string> pending_;
  bool initialized_ = false;
  bool failed_ = false;
  std::string channel_;
};

}  // namespace hc
