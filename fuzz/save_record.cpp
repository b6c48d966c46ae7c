// The stored progress record: any text is read without a crash, and whatever is read completely (and
// can be written) writes back to a record that reads to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save_record.h"
#include "fuzz_check.h"

namespace {

hc::ManagerVars Progress(bool melee) {
  hc::ManagerVars v;
  v.gameDefaultConfig.isHulk = melee;
  v.playerConfig.skinInfos.resize(4);
  v.playerConfig.skillInfos_Iron.resize(5);
  v.playerConfig.skillInfos_Hulk.resize(4);
  v.achievementInfos.resize(3);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the build, whose skill group differs.
  const bool melee = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  hc::ManagerVars read = Progress(melee);
  if (!hc::ReadSaveRecord(text, read)) return 0;
  if (hc::SaveRecordProblem(read)) return 0;
  const std::string written = hc::WriteSaveRecord(read);
  hc::ManagerVars again = Progress(melee);
  HC_FUZZ_CHECK(hc::ReadSaveRecord(written, again), "a written record reads back completely");
  HC_FUZZ_CHECK(hc::WriteSaveRecord(again) == written, "a record read back writes the same text");
  return 0;
}
