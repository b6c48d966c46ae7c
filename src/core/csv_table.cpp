#include "core/csv_table.h"

#include <algorithm>

#include "platform/log.h"

namespace hc {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\n\v\f\r";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace

CSVTable::CSVTable(std::string tableName, std::vector<std::string> attributeKeys)
    : name(std::move(tableName)), atrributeKeys(std::move(attributeKeys)) {}

std::unique_ptr<CSVTable> CSVTable::CreateTable(const std::string& tableName, const std::string& tableContent) {
  std::string text = tableContent;
  std::erase(text, '\r');
  std::vector<std::string> lines = Split(text, '\n');
  if (lines.size() < 2) {
    log::Error("The csv file is not csv table format.");
    return nullptr;
  }
  std::vector<std::string> header = Split(lines[0], ',');
  std::vector<std::string> names;
  for (const auto& h : header) names.push_back(Trim(h));
  // Two columns of one name would make a row's values ambiguous; such a file is refused whole, so
  // saving it again cannot drop a column.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (names[i] == names[k]) {
        log::Error("{}: the column \"{}\" appears twice in the header.", tableName, names[i]);
        return nullptr;
      }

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
    for (size_t j = 1; j < fields.size(); ++j) attributes.emplace_back(names[j], Trim(fields[j]));
    std::string key = Trim(fields[0]);
    table->AddDataObject(key, CSVDataObject(key, std::move(attributes), header));
  }
  return table;
}

CSVDataObject* CSVTable::Find(const std::string& key) {
  for (auto& row : dataObjDic)
    if (row.ID() == key) return &row;
  return nullptr;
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
  if (value.GetFormat() != GetFormat()) {
    log::Error("所设对象的的签名与表的签名不同！设置失败！");
    return;
  }
  if (Find(dataMajorKey)) {
    log::Error("表中已经存在主键为 '" + dataMajorKey + "' 的对象！设置失败！");
    return;
  }
  dataObjDic.push_back(std::move(value));
}

void CSVTable::DeleteDataObject(const std::string& dataMajorKey) {
  auto it = std::find_if(dataObjDic.begin(), dataObjDic.end(), [&](const auto& r) { return r.ID() == dataMajorKey; });
  if (it == dataObjDic.end()) {
    log::Error("The table not include the key.");
    return;
  }
  dataObjDic.erase(it);
}

void CSVTable::DeleteAllDataObject() { dataObjDic.clear(); }

std::string CSVTable::GetContent() const {
  std::string content;
  for (const auto& key : atrributeKeys) content += Trim(key) + ",";
  if (!content.empty()) content.pop_back();
  if (dataObjDic.empty()) {
    log::Warning("The table is empty, fuction named 'GetContent()' will just retrun key's list.");
    return content;
  }
  for (const auto& row : dataObjDic) {
    std::string line = Trim(row.ID()) + ",";
    for (const auto& [column, value] : row) line += Trim(value) + ",";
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
