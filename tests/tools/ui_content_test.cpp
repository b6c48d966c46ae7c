// The screens, sprites and suits in content/ are the output of tools/ui_content.cpp: after changing it, run
// build/herocity_ui_content from the repository's root and check the output in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Layout numbers are worked out in floating point, whose last digits differ between compilers: a JSON file is
// the generator's output when it holds the same structure, texts and numbers to within a millionth.
bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::abs(x - y) <= 1e-6 * std::max(1.0, std::max(std::abs(x), std::abs(y)));
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !SameJson(it.value(), b[it.key()])) return false;
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

bool SameOutput(const fs::path& generated, const fs::path& checkedIn) {
  const std::string g = ReadFile(generated), c = ReadFile(checkedIn);
  if (g == c) return true;
  if (generated.extension() != ".json") return false;
  const auto a = nlohmann::json::parse(g, nullptr, false), b = nlohmann::json::parse(c, nullptr, false);
  return !a.is_discarded() && !b.is_discarded() && SameJson(a, b);
}

TEST(UiContentGenerator, RegeneratingGivesTheCheckedInFiles) {
  const fs::path repo = fs::path(HEROCITY_TEST_SOURCE_DIR).parent_path();
  const fs::path scratch = fs::path(HEROCITY_TEST_BIN_DIR) / "ui_content_scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "content");
  const std::string command = std::string("\"") + HEROCITY_UI_CONTENT_EXE + "\" \"" + scratch.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(scratch / "content")) {
    if (!e.is_regular_file()) continue;
    ++files;
    const fs::path rel = fs::relative(e.path(), scratch / "content");
    EXPECT_TRUE(SameOutput(e.path(), repo / "content" / rel))
        << "content/" << rel.string() << " is not what build/herocity_ui_content writes: run it from the repository's root";
  }
  EXPECT_GT(files, 40);
  fs::remove_all(scratch);
}

}  // namespace
