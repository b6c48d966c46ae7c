#pragma once
// The device's local date and time. Injectable so tests and replays control "today".
#include <functional>

namespace hc {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;                    // 0 = Sunday
  bool operator==(const LocalDateTime&) const = default;
};

class DeviceClock {
 public:
  // The system's local time unless a source was injected.
  LocalDateTime Now() const;
  void Inject(std::function<LocalDateTime()> source) { source_ = std::move(source); }
  void Fix(const LocalDateTime& t) { source_ = [t] { return t; }; }
  void UseSystem() { source_ = nullptr; }

 private:
  std::function<LocalDateTime()> source_;
};

}  // namespace hc
