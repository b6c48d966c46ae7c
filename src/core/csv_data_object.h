#pragma once
// One row of a keyed CSV table: its key (the first column) and its values by column name, in column order.
#include <string>
#include <utility>
#include <vector>

namespace hc {

class CSVDataObject {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  CSVDataObject(std::string major, Attributes atrributeDic, std::vector<std::string> allKeys);

  const std::string& ID() const { return major_; }
  const std::vector<std::string>& AllKeys() const { return allKeys; }

  // The value of a column; logs an error and gives "" when the row has no such column.
  std::string GetValue(const std::string& key) const;
  std::string operator[](const std::string& key) const { return GetValue(key); }
  // Replaces the value of an existing column; an unknown column is logged and nothing changes.
  void SetKey(const std::string& key, const std::string& value);

  // Every column name followed by '-': rows join only tables of the same signature.
  std::string GetFormat() const;
  // "name: value.  " for each column.
  std::string ToString() const;

  Attributes::const_iterator begin() const { return atrributesDic.begin(); }
  Attributes::const_iterator end() const { return atrributesDic.end(); }

 private:
  std::string major_;
  Attributes atrributesDic;
  std::vector<std::string> allKeys;
};

// The signature of a list of column names.
std::string CsvSignature(const std::vector<std::string>& keys);
// The one trimming rule of tables, for keys, values and column names alike: all white space at both ends
// (blank, tab, line feed, vertical tab, form feed, carriage return).
std::string CsvTrim(const std::string& s);

}  // namespace hc
