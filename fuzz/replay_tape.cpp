// The replay tape (--replay FILE): any text is read or refused with a ContentError naming the file,
// never a crash or an exception of another kind, and an accepted tape writes back to a tape that reads
// to the same settings and fingers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "autoplay/input_tape.h"
#include "fuzz_check.h"
#include "platform/content.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hc::autoplay::InputTape;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  InputTape tape;
  try {
    tape = InputTape::FromJson(hc::ParseJson(text, "fuzz.tape"), "fuzz.tape");
  } catch (const hc::ContentError&) {
    return 0;
  }
  const std::string written = tape.ToJson().dump();
  InputTape again;
  try {
    again = InputTape::FromJson(hc::ParseJson(written, "again.tape"), "again.tape");
  } catch (const hc::ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    HC_FUZZ_CHECK(false, "a written tape reads back");
  }
  HC_FUZZ_CHECK(again.events.size() == tape.events.size(), "every event survives writing");
  for (size_t i = 0; i < tape.events.size(); ++i) {
    const auto &a = tape.events[i], &b = again.events[i];
    HC_FUZZ_CHECK(a.frame == b.frame && a.action == b.action && a.pointer == b.pointer && a.at == b.at,
                  "an event reads back the same");
  }
  HC_FUZZ_CHECK(again.settings.seed == tape.settings.seed && again.traceHash == tape.traceHash, "seed and hash");
  HC_FUZZ_CHECK(again.ToJson().dump() == written, "a tape read back writes the same text");
  return 0;
}
