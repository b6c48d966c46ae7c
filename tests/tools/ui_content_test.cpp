// The screens, sprites and suits in content/ are the output of tools/ui_content.cpp: after changing it, run
// build/herocity_ui_content from the repository's root and check the output in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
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
    EXPECT_TRUE(ReadFile(e.path()) == ReadFile(repo / "content" / rel))
        << "content/" << rel.string() << " is not what build/herocity_ui_content writes: run it from the repository's root";
  }
  EXPECT_GT(files, 40);
  fs::remove_all(scratch);
}

}  // namespace
