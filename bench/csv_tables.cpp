// Loading and looking up keyed CSV tables: both must stay linear in the rows (a table of 100,000 rows
// once took seconds because every added row searched the rows before it).
#include <benchmark/benchmark.h>

#include <string>

#include "core/csv_table.h"

namespace {

std::string Table(int rows) {
  std::string text = "id,name,hp\n";
  for (int i = 0; i < rows; ++i) text += std::to_string(i) + ",soldier" + std::to_string(i) + ",100\n";
  text.pop_back();
  return text;
}

void BM_CsvLoad(benchmark::State& state) {
  const std::string text = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto table = hc::CSVTable::CreateTable("TestTable", text);
    benchmark::DoNotOptimize(table.get());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CsvLoad)->ArgName("rows")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CsvLookup(benchmark::State& state) {
  auto table = hc::CSVTable::CreateTable("TestTable", Table(static_cast<int>(state.range(0))));
  int key = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table->GetDataObject(std::to_string(key)));
    key = (key + 7919) % static_cast<int>(state.range(0));
  }
}
BENCHMARK(BM_CsvLookup)->ArgName("rows")->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
