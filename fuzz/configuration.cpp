// The configuration "Manager": any file is accepted or refused with a content error, and an accepted one
// can always be saved and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/manager_vars.h"
#include "core/save_record.h"
#include "fuzz_check.h"
#include "platform/content.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hc::fuzz::Quiet();
  hc::Templates::Shared().EnsureLoaded();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    hc::ManagerVars vars = hc::ManagerVars::FromJson(hc::ParseJson(text, "Manager.json"), "Manager.json");
    HC_FUZZ_CHECK(!hc::SaveRecordProblem(vars), "an accepted configuration can be saved");
    hc::ManagerVars back = vars;
    HC_FUZZ_CHECK(hc::ReadSaveRecord(hc::WriteSaveRecord(vars), back), "its record reads back");
  } catch (const hc::ContentError&) {
  }
  return 0;
}
