// Keyed CSV tables: any text is parsed or refused without a crash, and a table's text form parses
// back to the same table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/csv_table.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto table = hc::CSVTable::CreateTable("TestTable", text);
  if (!table || table->size() == 0) return 0;
  for (const hc::CSVDataObject& row : *table) {
    HC_FUZZ_CHECK(table->GetDataObject(row.ID()) == &row, "every row is found by its key");
    for (const auto& [column, value] : row) HC_FUZZ_CHECK(row.GetValue(column) == value, "a value by its column");
  }
  const std::string content = table->GetContent();
  auto again = hc::CSVTable::CreateTable("TestTable", content);
  HC_FUZZ_CHECK(again != nullptr, "a table's text parses again");
  HC_FUZZ_CHECK(again->size() == table->size(), "every row survives saving and loading");
  HC_FUZZ_CHECK(again->GetContent() == content, "saving and loading changes nothing");
  return 0;
}
