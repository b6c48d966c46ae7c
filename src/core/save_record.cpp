/*
 * Turns the player's progress in ManagerVars into one line of text and back. Writing builds each
 * group as a list of strings and joins it; reading runs through RecordReader, which picks a group,
 * hands out its values by index and refuses everything after its first failure. Values go straight
 * into the configuration as they parse, so a read that fails halfway leaves a mixture of stored
 * and earlier values. SaveRecordProblem belongs before WriteSaveRecord, which does not itself look
 * for negative numbers or separators.
 */
#include "core/save_record.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/log.h"

namespace hc {

namespace {

// The two counts must differ, because ReadSaveRecord tells the layouts apart by the number of
// flags. SaveRecordProblem and WriteSaveRecord use 4 and 5 as plain numbers, so a change has to
// reach them too.
constexpr size_t kHulkSkillFlags = 4;
constexpr size_t kIronSkillFlags = 5;

// Gives one part more than there are separators, keeping empty ones: "a--b" gives "a", "" and "b",
// so later values hold their index. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::string Join(const std::vector<std::string>& values, char sep) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += sep;
    out += values[i];
  }
  return out;
}

std::string Flag(bool b) { return b ? "True" : "False"; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Walks the groups and values in order; the first failure is logged and ends the walk.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text, const char* key = kArchiveKey) : groups_(Split(text, '_')), key_(key) {}

  // Replaces the values of the group before, so the indices given to Value, Bool, Int and Text
  // count within the group chosen last. Until a group is chosen, every index fails.
  bool Group(size_t g) {
    if (failed_) return false;
    if (g >= groups_.size()) return Fail("group " + std::to_string(g) + " is missing");
    group_ = g;
    values_ = Split(groups_[g], '-');
    return true;
  }

  std::optional<std::string_view> Value(size_t i) {
    if (failed_) return std::nullopt;
    if (i >= values_.size()) {
      Fail("group " + std::to_string(group_) + " has no value " + std::to_string(i));
      return std::nullopt;
    }
    index_ = i;
    return values_[i];
  }

  bool Bool(size_t i, bool& out) {
    auto v = Value(i);
    if (!v) return false;
    std::string_view t = Trim(*v);
    if (EqualsNoCase(t, "true")) out = true;
    else if (EqualsNoCase(t, "false")) out = false;
    else return Bad(*v, "True or False");
    return true;
  }

  bool Int(size_t i, int& out) {
    auto v = Value(i);
    if (!v) return false;
    std::string_view t = Trim(*v);
    // from_chars takes no leading plus sign, so one is dropped here. A minus never arrives, as
    // Split has already cut at it: "-5" becomes "" and "5".
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int parsed = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // end test rejects it; a number too large for int is caught by ec. out is assigned after these
    // tests and keeps its value on failure.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return Bad(*v, "a whole number");
    out = parsed;
    return true;
  }

  bool Text(size_t i, std::string& out) {
    auto v = Value(i);
    if (!v) return false;
    out = std::string(*v);
    return true;
  }

  bool failed() const { return failed_; }

  // Whether the current group has exactly n values, every one a flag.
  bool CountIs(size_t n) const { return values_.size() == n; }
  // Tests without going through Fail, so ReadSaveRecord can try a layout and still read the group
  // afterwards.
  bool AllFlags() const {
    for (std::string_view v : values_) {
      std::string_view t = Trim(v);
      if (!EqualsNoCase(t, "true") && !EqualsNoCase(t, "false")) return false;
    }
    return true;
  }

  // Returns false so that callers can log and leave in one statement. Once failed_ is set, Group
  // and Value refuse without logging again, which keeps the log to the first cause.
  bool Fail(const std::string& what) {
    failed_ = true;
    log::Error("{}: the saved progress could not be read completely: {}; the rest keeps its values", key_, what);
    return false;
  }

 private:
  bool Bad(std::string_view value, const char* expected) {
    return Fail("group " + std::to_string(group_) + " value " + std::to_string(index_) + " \"" + std::string(value) +
                "\" is not " + expected);
  }
  std::vector<std::string_view> groups_;
  std::vector<std::string_view> values_;
  const char* key_;
  size_t group_ = 0;
  size_t index_ = 0;
  bool failed_ = false;
};

}  // namespace

std::optional<SaveRecordFault> SaveRecordProblem(const ManagerVars& vars) {
  const PlayerConfig& p = vars.playerConfig;
  auto tooFew = [](const char* field, size_t have, size_t want) -> std::optional<SaveRecordFault> {
    if (have >= want) return std::nullopt;
    return SaveRecordFault{field, "has " + std::to_string(have) + " entries, the save record keeps " +
                                      std::to_string(want)};
  };
  if (auto e = tooFew("playerConfig.skinInfos", p.skinInfos.size(), 4)) return e;
  if (vars.gameDefaultConfig.isHulk) {
    if (auto e = tooFew("playerConfig.skillInfos_Hulk", p.skillInfos_Hulk.size(), 4)) return e;
  } else if (auto e = tooFew("playerConfig.skillInfos_Iron", p.skillInfos_Iron.size(), 5)) {
    return e;
  }
  if (auto e = tooFew("achievementInfos", vars.achievementInfos.size(), 3)) return e;
  // The separators cannot be escaped: a '-' in a number or in the day would split it into two values.
  auto negative = [](const char* field, int v) -> std::optional<SaveRecordFault> {
    if (v >= 0) return std::nullopt;
    return SaveRecordFault{field, "is " + std::to_string(v) + ", and the save record holds no negative numbers"};
  };
  if (auto e = negative("signConfig.signDayCount", vars.signConfig.signDayCount)) return e;
  if (auto e = negative("playerConfig.coin", p.coin)) return e;
  if (auto e = negative("playerConfig.MessionMaxLevel", p.MissionMaxLevel)) return e;
  // With the day "2024-03-05" and count 2 the group would be False-2024-03-05-2. Reading would
  // take "2024" as the day and "03" as the count 3, with no error to show for it.
  if (vars.signConfig.signDay.find_first_of("-_") != std::string::npos)
    return SaveRecordFault{"signConfig.signDay", "\"" + vars.signConfig.signDay +
                                                     "\" holds a '-' or '_', which the save record uses as separators"};
  return std::nullopt;
}

std::string WriteSaveRecord(const ManagerVars& vars) {
  const PlayerConfig& p = vars.playerConfig;
  std::vector<std::string> skins;
  for (size_t i = 0; i < 4; ++i) skins.push_back(Flag(p.skinInfos.at(i).isLock));

  const SignConfig& s = vars.signConfig;
  // An empty day still takes its place, as in False--0, so the count stays at index 2.
  std::vector<std::string> sign{Flag(s.isSign), s.signDay, std::to_string(s.signDayCount)};

  std::vector<std::string> skills;
  if (vars.gameDefaultConfig.isHulk) {
    for (size_t i = 0; i < 4; ++i) skills.push_back(Flag(p.skillInfos_Hulk.at(i).isLock));
  } else {
    for (size_t i = 0; i < 5; ++i) skills.push_back(Flag(p.skillInfos_Iron.at(i).isLock));
  }

  std::vector<std::string> story{std::to_string(p.coin), std::to_string(p.MissionMaxLevel)};

  std::vector<std::string> achievements;
  for (size_t i = 0; i < 3; ++i) achievements.push_back(Flag(vars.achievementInfos.at(i).isGet));

  return Join(skins, '-') + "_" + Join(sign, '-') + "_" + Join(skills, '-') + "_" + Join(story, '-') + "_" +
         Join(achievements, '-');
}

bool ReadSaveRecord(std::string_view text, ManagerVars& vars, SaveRecordRead* carried) {
  RecordReader r(text);
  PlayerConfig& p = vars.playerConfig;

  if (!r.Group(0)) return false;
  for (size_t i = 0; i < 4; ++i)
    if (!r.Bool(i, p.skinInfos.at(i).isLock)) return false;

  if (!r.Group(1)) return false;
  SignConfig& s = vars.signConfig;
  // The chain stops at the first failure: a bad count leaves the new claimed flag and day in place
  // with the old count.
  if (!r.Bool(0, s.isSign) || !r.Text(1, s.signDay) || !r.Int(2, s.signDayCount)) return false;

  if (!r.Group(2)) return false;
  // The group holds the skills of the hero kind that wrote it. A player who changed kinds, or whose
  // build's default kind changed with a content update, still has a record of the other kind's layout:
  // a group of exactly that kind's number of flags is read as that kind's, so the rest of the progress
  // is not lost at the next save.
  const bool hulkBuild = vars.gameDefaultConfig.isHulk;
  // Five valid flags choose Iron even on a Hulk build. A group of 4 with one unreadable value
  // proves nothing, so an Iron build reads it as Iron and Bool stops at the bad value.
  const bool hulkRecord = r.CountIs(kHulkSkillFlags) && r.AllFlags() ? true
                          : r.CountIs(kIronSkillFlags) && r.AllFlags() ? false
                                                                      : hulkBuild;
  std::vector<SkillInfo>& skills = hulkRecord ? p.skillInfos_Hulk : p.skillInfos_Iron;
  const size_t count = hulkRecord ? kHulkSkillFlags : kIronSkillFlags;
  // Tested before the first flag is assigned, since skills[i] below has no bounds check; a short
  // list leaves the skills as they were.
  if (skills.size() < count)
    return r.Fail(std::string(hulkRecord ? "playerConfig.skillInfos_Hulk" : "playerConfig.skillInfos_Iron") +
                  " has fewer skills than the record's group 2");
  for (size_t i = 0; i < count; ++i)
    if (!r.Bool(i, skills[i].isLock)) return false;
  // Filled as soon as the skills are in, so the caller learns the kind even if coins or
  // achievements then fail. A failure before this point leaves it untouched.
  if (carried) *carried = SaveRecordRead{hulkRecord};

  if (!r.Group(3)) return false;
  if (!r.Int(0, p.coin) || !r.Int(1, p.MissionMaxLevel)) return false;

  if (!r.Group(4)) return false;
  for (size_t i = 0; i < 3; ++i)
    if (!r.Bool(i, vars.achievementInfos.at(i).isGet)) return false;
  return true;
}

std::string WriteSkillsAside(const ManagerVars& vars) {
  const PlayerConfig& p = vars.playerConfig;
  std::vector<std::string> hulk, iron;
  // Short lists are allowed here, unlike in WriteSaveRecord: they give fewer flags, and the '_' is
  // written in either case, so each kind keeps its group number.
  for (size_t i = 0; i < kHulkSkillFlags && i < p.skillInfos_Hulk.size(); ++i)
    hulk.push_back(Flag(p.skillInfos_Hulk[i].isLock));
  for (size_t i = 0; i < kIronSkillFlags && i < p.skillInfos_Iron.size(); ++i)
    iron.push_back(Flag(p.skillInfos_Iron[i].isLock));
  return Join(hulk, '-') + "_" + Join(iron, '-');
}

bool ReadSkillsAside(std::string_view text, bool hulk, ManagerVars& vars) {
  RecordReader r(text, kSkillsAsideKey);
  std::vector<SkillInfo>& skills = hulk ? vars.playerConfig.skillInfos_Hulk : vars.playerConfig.skillInfos_Iron;
  const size_t count = std::min(skills.size(), hulk ? kHulkSkillFlags : kIronSkillFlags);
  if (!r.Group(hulk ? 0 : 1)) return false;
  for (size_t i = 0; i < count; ++i)
    if (!r.Bool(i, skills[i].isLock)) return false;
  return true;
}

}  // namespace hc
