// The content keys that differ from their code names, in one table (docs/content-keys.md), read from the
// sources themselves: a kind's HC_CONTENT_KEY, and the (codeName, "key") items of field, operation and
// enumeration lists. The table is the way from a key in a scene or Manager.json to the code behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "platform/behaviour_registry.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(HEROCITY_TEST_SOURCE_DIR).parent_path();

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The text with comments and preprocessor definitions blanked out, strings kept.
std::string CodeOnly(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == '"' || c == '\'') {
      for (++i; i < out.size() && out[i] != c; ++i)
        if (out[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      while (i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/')) out[i++] = ' ';
    } else if (c == '#' && (i == 0 || out[i - 1] == '\n')) {
      // a definition runs on over its continued lines
      while (i < out.size() && out[i] != '\n') {
        if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\n') out[i++] = ' ';
        out[i++] = ' ';
      }
    }
  }
  return out;
}

// The top-level arguments of the call whose opening parenthesis is at `open`.
std::vector<std::string> Arguments(const std::string& s, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      size_t j = i;
      for (++j; j < s.size() && s[j] != '"'; ++j)
        if (s[j] == '\\') ++j;
      args.back() += s.substr(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == '(' && depth++ == 0) continue;
    if (c == ')' && --depth == 0) break;
    if (c == ',' && depth == 1) { args.emplace_back(); continue; }
    args.back() += c;
  }
  for (auto& a : args) {
    a.erase(0, a.find_first_not_of(" \t\n"));
    a.erase(a.find_last_not_of(" \t\n") + 1);
  }
  return args;
}

struct Row {
  std::string what, owner, code, key;
  bool operator<(const Row& o) const {
    return std::tie(what, owner, key, code) < std::tie(o.what, o.owner, o.key, o.code);
  }
};

std::vector<Row> RowsFromSources() {
  struct List { const char* macro; const char* what; size_t lead; };
  const List lists[] = {{"HC_FIELDS_BASE", "field", 2}, {"HC_FIELDS", "field", 1}, {"HC_STRUCT", "field", 1},
                        {"HC_OPERATIONS", "operation", 0}, {"HC_GAME_ENUM", "enumeration member", 1}};
  std::set<Row> rows;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
    if (e.path().extension() != ".h" && e.path().extension() != ".cpp") continue;
    const std::string code = CodeOnly(ReadFile(e.path()));
    std::string owner;  // the class of the last field list, for the operations and the kind key after it
    for (size_t at = 0; (at = code.find("HC_", at)) != std::string::npos; ++at) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
      size_t open = code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", at);
      if (open == std::string::npos || code[open] != '(') continue;
      const std::string macro = code.substr(at, open - at);
      const std::vector<std::string> args = Arguments(code, open);
      if (macro == "HC_CONTENT_KEY") {
        rows.insert({"kind", "", owner, args[0].substr(1, args[0].size() - 2)});
        continue;
      }
      for (const List& l : lists) {
        if (macro != l.macro) continue;
        if (l.lead > 0) owner = args[0];
        for (size_t i = l.lead; i < args.size(); ++i) {
          const std::string& a = args[i];
          if (a.empty() || a[0] != '(') continue;
          const size_t comma = a.find(',');
          std::string name = a.substr(1, comma - 1);
          std::string key = a.substr(comma + 1);
          key = key.substr(key.find('"') + 1);
          key = key.substr(0, key.rfind('"'));
          rows.insert({l.what, owner, name, key});
        }
      }
    }
  }
  return {rows.begin(), rows.end()};
}

std::string Table(const std::vector<Row>& rows) {
  std::string out =
      "# Content keys and their code names\n\n"
      "Scenes, templates, animation events and `Manager.json` keep the keys they were authored with; the code\n"
      "says what a thing is in plain English. This table lists every key that differs from its code name. It\n"
      "is read from the sources (`HC_CONTENT_KEY`, and the `(codeName, \"key\")` items of `HC_FIELDS`,\n"
      "`HC_STRUCT`, `HC_OPERATIONS` and `HC_GAME_ENUM`) by `tests/tools/content_keys_test.cpp`, which fails\n"
      "while this file differs and writes the table it expects to `build/tests/content-keys.md`: copy that\n"
      "here.\n\n"
      "| what | of | content key | code name |\n|---|---|---|---|\n";
  for (const Row& r : rows) out += "| " + r.what + " | " + r.owner + " | `" + r.key + "` | `" + r.code + "` |\n";
  return out;
}

TEST(ContentKeys, TheTableListsEveryKeyThatDiffersFromItsCodeName) {
  const std::vector<Row> rows = RowsFromSources();
  ASSERT_GT(rows.size(), 50u) << "the sources' keyed items were not found";
  const std::string expected = Table(rows);
  const fs::path doc = kRoot / "docs" / "content-keys.md";
  const fs::path fresh = fs::path(HEROCITY_TEST_BIN_DIR) / "content-keys.md";
  std::ofstream(fresh, std::ios::binary) << expected;
  EXPECT_EQ(ReadFile(doc), expected) << "docs/content-keys.md is out of date: cp " << fresh << " " << doc;
}

TEST(ContentKeys, EveryKindKeyIsRegisteredUnderBothNames) {
  for (const Row& r : RowsFromSources()) {
    if (r.what != "kind") continue;
    EXPECT_TRUE(hc::BehaviourRegistry::Has(r.key)) << r.key;
    EXPECT_TRUE(hc::BehaviourRegistry::Has(r.code)) << r.code;
  }
}

// Every key content uses must resolve (the shipped-content tests load every scene and template strictly);
// this one says which keys of the table no content names any more, so they can be retired.
TEST(ContentKeys, ListsTheKeysNoContentUsesAnyMore) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "content"))
    if (e.is_regular_file() && e.path().extension() == ".json") all += ReadFile(e.path());
  std::vector<std::string> unused;
  for (const Row& r : RowsFromSources())
    if (all.find("\"" + r.key + "\"") == std::string::npos) unused.push_back(r.what + " " + r.owner + " " + r.key);
  std::cout << unused.size() << " content keys of the table that no content file names (code may still use them):\n";
  for (const auto& u : unused) std::cout << "  " << u << "\n";
  SUCCEED();
}

}  // namespace
