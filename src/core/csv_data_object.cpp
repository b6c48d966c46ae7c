/*
 * Holds one table row as an ordered list of name and value pairs, searched from the front, beside
 * the full column list whose signature a table compares before it accepts the row.
 */
#include "core/csv_data_object.h"

#include "platform/log.h"

namespace hc {

CSVDataObject::CSVDataObject(std::string major, Attributes atrributeDic, std::vector<std::string> allKeys)
    : major_(std::move(major)), atrributesDic(std::move(atrributeDic)), allKeys(std::move(allKeys)) {}

std::string CSVDataObject::GetValue(const std::string& key) const {
  for (const auto& [name, value] : atrributesDic)
    if (name == key) return value;
  log::Error("The data not include value of this key.");
  return "";
}

void CSVDataObject::SetKey(const std::string& key, const std::string& value) {
  for (auto& [name, v] : atrributesDic) {
    if (name == key) {
      v = value;
      return;
    }
  }
  log::Error("The data not include the key.");
}

std::string CsvSignature(const std::vector<std::string>& keys) {
  // Names are joined as given, without trimming: id and hp give "id-hp-", while a header spelled
  // with a blank before hp gives a different signature.
  std::string s;
  for (const auto& k : keys) s += k + "-";
  return s;
}

std::string CsvTrim(const std::string& s) {
  const char* blanks = " \t\n\v\f\r";
  size_t b = s.find_first_not_of(blanks);
  // Text of blanks alone must leave here, because substr throws when it starts at npos.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::string CSVDataObject::GetFormat() const { return CsvSignature(allKeys); }

std::string CSVDataObject::ToString() const {
  std::string s;
  for (const auto& [name, value] : atrributesDic) s += name + ": " + value + ".  ";
  return s;
}

}  // namespace hc
