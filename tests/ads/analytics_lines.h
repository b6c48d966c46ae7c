/*
 * Redirects a world's Analytics service to a private file for the object's lifetime. Every query
 * parses that file again, so lines reported between two calls show up in the second. Build it
 * before the code under test reports.
 */
#pragma once
// Reads back what the game reported to analytics: the JSON lines of a file of the test's own.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ads/analytics.h"
#include "platform/world.h"

namespace hc::test {

class AnalyticsLines {
 public:
  explicit AnalyticsLines(World& world) {
    static std::atomic<int> serial{0};
    // Process id plus counter keep apart instances in one process and in tests running in
    // parallel.
    path_ = std::filesystem::path(HEROCITY_TEST_BIN_DIR) /
            ("analytics_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".jsonl");
    std::filesystem::remove(path_);
    world.Service<Analytics>().SetOutputPath(path_.string());
  }
  ~AnalyticsLines() { std::filesystem::remove(path_); }

  std::vector<nlohmann::json> All() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(path_);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  // "event id|parameter|value" of every event, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& j : All()) {
      if (j["kind"] != "event") continue;
      std::string s = j["id"].get<std::string>();
      // The JSON object iterates its keys alphabetically, not as written, and a non-string value
      // throws.
      for (const auto& [k, v] : j["params"].items()) s += "|" + k + "|" + v.get<std::string>();
      out.push_back(s);
    }
    return out;
  }
  size_t Count(const std::string& fragment) const {
    size_t n = 0;
    // Each event counts once, however often the fragment occurs in it.
    for (const auto& e : Events()) n += e.find(fragment) != std::string::npos;
    return n;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace hc::test
