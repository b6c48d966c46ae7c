/*
 * Finds the English for texts authored in Chinese and reads language choices from locale names. A
 * look-up tries the whole text, then its shape; when both miss, Translate cuts the text at line
 * breaks and double spaces and gives the pieces the same two tries. The shared table is parsed on
 * first use and is read-only afterwards. Drawing code enters through ShownText, which takes the
 * language from the world and not from the device.
 */
#include "platform/ui/strings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/content.h"
#include "platform/reflect.h"
#include "platform/world.h"

namespace hc {

namespace {

// ASCII digits only. Bytes of a multi-byte UTF-8 character are 0x80 or above, so a byte-by-byte
// scan cannot mistake one for a digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The key's shape: each run of digits replaced by "{}", the runs kept in order.
std::string Shape(std::string_view text, std::vector<std::string>* numbers) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      out += text[i++];
      continue;
    }
    size_t j = i;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // Numbers stay text, so leading zeros survive: "07:30" has the shape "{}:{}" and the numbers
    // "07" and "30".
    if (numbers) numbers->emplace_back(text.substr(i, j - i));
    out += "{}";
    i = j;
  }
  return out;
}

// Numbers go in by position, so the English must use them in the authored order. A "{}" beyond the
// last number becomes empty, and surplus numbers are dropped.
std::string Fill(std::string_view pattern, const std::vector<std::string>& numbers) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 2) == "{}") {
      out += next < numbers.size() ? numbers[next++] : std::string();
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::optional<Language> LanguageFromCode(std::string_view code) {
  // Without a separator find_first_of gives npos and the whole code is kept. The comparison is
  // case-sensitive, so "EN" is unknown.
  const std::string_view base = code.substr(0, code.find_first_of("_.@-"));
  if (base == "zh") return Language::Chinese;
  if (base == "en") return Language::English;
  return std::nullopt;
}

const char* LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::string DeviceLocale::Name() const {
  // An injected name wins even when empty, which makes Preferred() answer nothing whatever the
  // machine's variables say.
  if (injected_) return *injected_;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

std::optional<Language> DeviceLocale::Preferred() const {
  const std::string name = Name();
  // "C" and "POSIX" are a machine's no-choice (containers, servers), not a player's language.
  const std::string_view base = std::string_view(name).substr(0, name.find_first_of("_.@-"));
  if (name.empty() || base == "C" || base == "POSIX") return std::nullopt;
  // A player whose device speaks a language the game lacks reads English sooner than Chinese.
  return LanguageFromCode(name).value_or(Language::English);
}

bool HasChinese(std::string_view text) {
  // U+2E80..U+9FFF (CJK, kana, punctuation) and U+FF00..U+FFEF (full-width forms): lead bytes E2 BA.. to E9,
  // and EF BC..EF BF.
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, these bytes would be negative and fail the comparisons below without
    // the cast.
    const auto b = static_cast<unsigned char>(text[i]);
    const auto n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // E2 needs its second byte checked: the ellipsis U+2026 is E2 80 A6, and 80 is below BA, so it
    // does not count as Chinese.
    if ((b >= 0xE3 && b <= 0xE9) || (b == 0xE2 && n >= 0xBA) || (b == 0xEF && n >= 0xBC && n <= 0xBF)) return true;
  }
  return false;
}

StringTable StringTable::FromJson(const std::string& text, const std::string& fileName) {
  const Json doc = ParseJson(text, fileName);
  StringTable table;
  if (!doc.is_object() || !doc.contains("strings") || !doc["strings"].is_object())
    throw ContentError(fileName + ": expected an object \"strings\" of authored texts and their English");
  for (const auto& [key, value] : doc["strings"].items()) {
    // An empty translation is refused, since it would make the text vanish on screen.
    if (!value.is_string() || value.get<std::string>().empty())
      throw ContentError(fileName + ": strings[\"" + key + "\"]: expected the English text");
    table.entries_.emplace(key, value.get<std::string>());
  }
  return table;
}

const StringTable& StringTable::Shared() {
  // If the initialiser throws, the static stays uninitialised and the next call reads the file
  // again.
  static const StringTable table = [] {
    const std::string path = ContentRoot() + "/ui/strings.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    return FromJson(s.str(), path);
  }();
  return table;
}

std::optional<std::string> StringTable::English(std::string_view text) const {
  // The exact key comes first, so an entry with literal digits overrides the general "{}" one.
  if (auto it = entries_.find(text); it != entries_.end()) return it->second;
  std::vector<std::string> numbers;
  const std::string shape = Shape(text, &numbers);
  // Without digits the shape equals the text, which was just looked up.
  if (numbers.empty()) return std::nullopt;
  if (auto it = entries_.find(shape); it != entries_.end()) return Fill(it->second, numbers);
  return std::nullopt;
}

namespace {

// A composed text's pieces: the parts between line breaks and double spaces (the board's "Finsh  ..."),
// each with the separator that follows it.
std::vector<std::pair<std::string_view, std::string_view>> Pieces(std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    // Three spaces split after the second: "a   b" gives the pieces "a" and " b".
    const size_t sep = text[i] == '\n' ? 1 : text.substr(i, 2) == "  " ? 2 : 0;
    if (sep == 0) {
      ++i;
      continue;
    }
    out.emplace_back(text.substr(start, i - start), text.substr(i, sep));
    i += sep;
    start = i;
  }
  // The tail is added even when empty, so pieces and separators joined in order rebuild the text
  // exactly.
  out.emplace_back(text.substr(start), std::string_view());
  return out;
}

}  // namespace

std::string StringTable::Translate(std::string_view text, Language language) const {
  if (language == Language::Chinese || text.empty()) return std::string(text);
  if (auto e = English(text)) return *e;
  std::string out;
  for (const auto& [piece, sep] : Pieces(text)) {
    out += piece.empty() ? std::string() : English(piece).value_or(std::string(piece));
    out += sep;
  }
  return out;
}

bool StringTable::Covers(std::string_view text) const {
  if (!HasChinese(text) || English(text)) return true;
  // Checks the same pieces Translate would look up, so one untranslated Chinese piece is enough to
  // fail the text.
  for (const auto& [piece, sep] : Pieces(text))
    if (HasChinese(piece) && !English(piece)) return false;
  return true;
}

std::string ShownText(World& world, std::string_view text) {
  const Language language = world.Service<TextLanguage>().current;
  // Returns before Shared(), so a game shown in Chinese does not need the strings file here.
  if (language == Language::Chinese) return std::string(text);
  return StringTable::Shared().Translate(text, language);
}

}  // namespace hc
