/*
 * Turns comma-separated text into keyed rows and back. CreateTable checks the header and the width
 * of each line, then hands the rows to AddDataObject, which checks key, signature and uniqueness.
 * The rows stay in insertion order in a vector while byKey holds the position of each key, so code
 * that adds or removes rows must change both together.
 */
#include "core/csv_table.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "platform/log.h"

namespace hc {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    // The piece after the last separator is kept even when empty: "a,,b" gives three parts, "a,"
    // gives two, and empty text gives one empty part.
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

CSVTable::CSVTable(std::string tableName, std::vector<std::string> attributeKeys)
    : name(std::move(tableName)), atrributeKeys(std::move(attributeKeys)), signature(CsvSignature(atrributeKeys)) {}

std::unique_ptr<CSVTable> CSVTable::CreateTable(const std::string& tableName, const std::string& tableContent) {
  std::string text = tableContent;
  std::erase(text, '\r');
  std::vector<std::string> lines = Split(text, '\n');
  // A header with no line feed after it is a single piece and is refused.
  if (lines.size() < 2) {
    log::Error("The csv file is not csv table format.");
    return nullptr;
  }
  std::vector<std::string> header = Split(lines[0], ',');
  std::vector<std::string> names;
  for (const auto& h : header) names.push_back(CsvTrim(h));
  // Two columns of one name would make a row's values ambiguous; such a file is refused whole, so
  // saving it again cannot drop a column.
  std::unordered_set<std::string_view> distinct;
  for (const std::string& n : names)
    if (!distinct.insert(n).second) {
      log::Error("{}: the column \"{}\" appears twice in the header.", tableName, n);
      return nullptr;
    }

  // The table and its rows both get the untrimmed header, since signatures are compared as
  // written. The trimmed names serve only as attribute names.
  auto table = std::make_unique<CSVTable>(tableName, header);
  for (size_t line = 1; line < lines.size(); ++line) {
    std::vector<std::string> fields = Split(lines[line], ',');
    // Values without a column would be lost when the table is saved again, so the file is refused.
    if (fields.size() > header.size()) {
      log::Error("{}: line {} has {} fields but the header names {} columns.", tableName, line + 1, fields.size(),
                 header.size());
      return nullptr;
    }
    CSVDataObject::Attributes attributes;
    // Field 0 is the key, so attributes start at 1. A short line is accepted: under four columns,
    // "7,a" gives a row with one attribute, and GetValue logs an error for the other two.
    for (size_t j = 1; j < fields.size(); ++j) attributes.emplace_back(names[j], CsvTrim(fields[j]));
    std::string key = CsvTrim(fields[0]);
    // A repeated key is logged and dropped in there, so the first row with that key wins and
    // parsing goes on.
    table->AddDataObject(key, CSVDataObject(key, std::move(attributes), header));
  }
  return table;
}

CSVDataObject* CSVTable::Find(const std::string& key) {
  auto it = byKey.find(key);
  // The pointer leads into the vector, so it must not be kept across adding or deleting rows.
  return it == byKey.end() ? nullptr : &dataObjDic[it->second];
}

CSVDataObject* CSVTable::GetDataObject(const std::string& dataMajorKey) {
  if (CSVDataObject* row = Find(dataMajorKey)) return row;
  log::Error("The table not include data of this key." + dataMajorKey);
  return nullptr;
}

void CSVTable::AddDataObject(const std::string& dataMajorKey, CSVDataObject value) {
  if (dataMajorKey != value.ID()) {
    log::Error("所设对象的主键值与给定主键值不同！设置失败！");
    return;
  }
  if (value.GetFormat() != signature) {
    log::Error("所设对象的的签名与表的签名不同！设置失败！");
    return;
  }
  // emplace tests for a duplicate and records the position in one step; size() is the index that
  // the push_back below will fill.
  if (!byKey.emplace(dataMajorKey, dataObjDic.size()).second) {
    log::Error("表中已经存在主键为 '" + dataMajorKey + "' 的对象！设置失败！");
    return;
  }
  dataObjDic.push_back(std::move(value));
}

void CSVTable::DeleteDataObject(const std::string& dataMajorKey) {
  auto it = byKey.find(dataMajorKey);
  if (it == byKey.end()) {
    log::Error("The table not include the key.");
    return;
  }
  // The position is copied first because erasing the entry ends the iterator. Deleting position 1
  // of 4 then renumbers the old rows 2 and 3 as 1 and 2.
  size_t at = it->second;
  byKey.erase(it);
  dataObjDic.erase(dataObjDic.begin() + static_cast<std::ptrdiff_t>(at));
  // The rows after it moved up by one.
  for (size_t i = at; i < dataObjDic.size(); ++i) byKey[dataObjDic[i].ID()] = i;
}

void CSVTable::DeleteAllDataObject() {
  dataObjDic.clear();
  byKey.clear();
}

std::string CSVTable::GetContent() const {
  std::string content;
  for (const auto& key : atrributeKeys) content += CsvTrim(key) + ",";
  if (!content.empty()) content.pop_back();
  if (dataObjDic.empty()) {
    log::Warning("The table is empty, fuction named 'GetContent()' will just retrun key's list.");
    return content;
  }
  for (const auto& row : dataObjDic) {
    std::string line = CsvTrim(row.ID()) + ",";
    for (const auto& [column, value] : row) line += CsvTrim(value) + ",";
    // The key always adds a comma, so there is one to remove even for a row without attributes.
    line.pop_back();
    content += "\n" + line;
  }
  return content;
}

std::string CSVTable::ToString() const {
  std::string s;
  for (const auto& row : dataObjDic) s += row.ToString() + "\n";
  return s;
}

}  // namespace hc
