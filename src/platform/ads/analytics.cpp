/*
 * Each report becomes one JSON line in a pending list, and Flush appends that list to the output
 * file. Reports are queued first and written second, so those made before a path is set, or while
 * the file can't be written, go out with a later Flush. Write is the single way in for all kinds
 * of report.
 */
#include "platform/ads/analytics.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/world.h"

namespace hc {

namespace {
// Reports kept while no file can take them; beyond this the oldest go, so memory stays bounded.
constexpr size_t kMaxPending = 10000;
}

Analytics::Analytics(World& world) : world_(world) {}
Analytics::~Analytics() = default;

std::string Analytics::MaskKey(const std::string& key) {
  // Keys under 8 characters are hidden whole, as showing four of them would give too much away;
  // "abcdefgh" becomes "ab***gh".
  if (key.size() < 8) return std::string(key.empty() ? "" : "***");
  return key.substr(0, 2) + "***" + key.substr(key.size() - 2);
}

void Analytics::SetOutputPath(std::string path) {
  // Flush opens a file only when none is open, so the old one must be closed for the new path to
  // take effect.
  if (out_.is_open()) out_.close();
  path_ = std::move(path);
  // A new path may log its own failure once.
  failed_ = false;
  Flush();
}

void Analytics::Initialize(const std::string& appKey, const std::string& channel) {
  if (appKey.empty()) {
    log::Warning("analytics: no application key; not initialised");
    return;
  }
  initialized_ = true;
  channel_ = channel;
  log::Info("analytics: initialised with key {} on channel \"{}\"", MaskKey(appKey), channel);
  // Both the log and the report get the masked key.
  Write("init", "", std::nullopt, nullptr, {{"app_key", MaskKey(appKey)}, {"channel", channel}});
}

void Analytics::PageBegin(const std::string& name) { Write("page_begin", name, std::nullopt, nullptr); }
void Analytics::PageEnd(const std::string& name) { Write("page_end", name, std::nullopt, nullptr); }
void Analytics::Event(const std::string& id) { Write("event", id, std::nullopt, nullptr); }
void Analytics::Event(const std::string& id, long long value) { Write("event", id, value, nullptr); }
void Analytics::Event(const std::string& id, const Params& params) { Write("event", id, std::nullopt, &params); }
void Analytics::Event(const std::string& id, long long value, const Params& params) { Write("event", id, value, &params); }

void Analytics::Write(const std::string& kind, const std::string& id, std::optional<long long> value,
                      const Params* params, const std::map<std::string, std::string>& extra) {
  nlohmann::json line;
  // A clock set in now_ takes precedence over the world's time.
  line["t"] = now_ ? now_() : world_.time().time;
  line["kind"] = kind;
  // Only "init" leaves out an empty id; other kinds write it even when empty.
  if (!id.empty() || kind != "init") line["id"] = id;
  if (value) line["value"] = *value;
  if (params) line["params"] = *params;
  // Extras come last, so an extra named like a field above would replace it.
  for (const auto& [k, v] : extra) line[k] = v;
  // Texts from the game are UTF-8; anything else is replaced rather than lost with the whole line.
  pending_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (pending_.size() > kMaxPending) pending_.erase(pending_.begin());
  Flush();
}

void Analytics::Flush() {
  if (path_.empty() || pending_.empty()) return;
  if (!out_.is_open()) {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    // An error here is not handled on its own, since the open below fails if the folder is
    // missing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) {
      // Every later report tries again, so failed_ keeps the log to one line per path.
      if (!failed_) log::Error("analytics: cannot write \"{}\"; reports are kept until it can be", path_);
      failed_ = true;
      return;
    }
  }
  for (const std::string& l : pending_) out_ << l << '\n';
  out_.flush();
  if (!out_) {
    if (!failed_) log::Error("analytics: writing \"{}\" failed", path_);
    failed_ = true;
    // Closing makes the next Flush reopen the file, and pending_ is kept for that attempt.
    out_.close();
    return;
  }
  pending_.clear();
}

}  // namespace hc
