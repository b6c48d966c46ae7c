#pragma once
// The player's lasting progress as one line of text under the settings key "archiveSign": five groups
// joined by '_', values inside a group joined by '-':
//   skins (4 lock flags) _ sign-in (claimed, day, count) _ skills (4 melee or 5 flying lock flags)
//   _ coins and highest story level _ achievements (3 claimed flags)
// for example  False-True-True-True_False-2024:03:05-2_False-True-True-True-True_1500-1_False-False-False
#include <optional>
#include <string>
#include <string_view>

#include "core/manager_vars.h"

namespace hc {

inline constexpr const char* kArchiveKey = "archiveSign";
// A stored record that could not be read completely is kept here before any save replaces it, so the
// progress it holds can still be recovered by hand.
inline constexpr const char* kUnreadArchiveKey = "archiveSignUnread";

// What in the configuration the record cannot carry so that it reads back (too few skins, skills or
// achievements for its groups, a negative number, a day holding a separator), naming the field; nothing
// when the record can be written.
struct SaveRecordFault {
  std::string field;  // as the configuration file names it, e.g. "playerConfig.coin"
  std::string what;
};
std::optional<SaveRecordFault> SaveRecordProblem(const ManagerVars& vars);

// The record of the current configuration; the configuration must have no SaveRecordProblem.
std::string WriteSaveRecord(const ManagerVars& vars);

// What a record that was read carried besides its values: which hero kind's skills its group 2 held.
struct SaveRecordRead {
  bool hulkSkills = true;
};

// Copies a stored record into the configuration in its fixed order. The first value that is missing or
// does not parse stops the reading: what was assigned before it stays, the rest keeps its value, and the
// problem is logged. Returns whether the whole record was read. Extra groups and values are ignored.
// Group 2 is read as the other hero kind's skills when it holds exactly that kind's number of flags (a
// record written before the kind changed); otherwise as the current kind's.
bool ReadSaveRecord(std::string_view text, ManagerVars& vars, SaveRecordRead* carried = nullptr);

// The record holds the skills of one hero kind only; the skill flags of both kinds are kept beside it
// under this key ("<4 melee flags>_<5 flying flags>"), so that switching kinds and back keeps both.
inline constexpr const char* kSkillsAsideKey = "archiveSignSkills";
std::string WriteSkillsAside(const ManagerVars& vars);
// Reads one kind's flags from the text kept aside (nothing else); false, logged, when they do not read
// completely, leaving the flags not yet read as they were.
bool ReadSkillsAside(std::string_view text, bool hulk, ManagerVars& vars);

}  // namespace hc
