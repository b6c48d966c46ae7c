#pragma once
// A keyed table of comma-separated text: a header line of column names (the key column first), then one
// row per line. There is no quoting, so no field holds ',' or a line break.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/csv_data_object.h"

namespace hc {

class CSVTable {
 public:
  CSVTable(std::string tableName, std::vector<std::string> attributeKeys);

  // Parses a table; null (with an error logged) if the text is not a usable table.
  static std::unique_ptr<CSVTable> CreateTable(const std::string& tableName, const std::string& tableContent);

  const std::string& Name() const { return name; }
  const std::vector<std::string>& AtrributeKeys() const { return atrributeKeys; }

  // The row with that key, or null with an error logged.
  CSVDataObject* GetDataObject(const std::string& dataMajorKey);
  CSVDataObject* operator[](const std::string& dataMajorKey) { return GetDataObject(dataMajorKey); }
  // Adds a row under its own key; a mismatched key or signature, or a key already present, is logged and
  // refused.
  void AddDataObject(const std::string& dataMajorKey, CSVDataObject value);
  void DeleteDataObject(const std::string& dataMajorKey);
  void DeleteAllDataObject();

  // The table as text: bare line feeds, blanks around fields removed, no final line break.
  std::string GetContent() const;
  std::string GetFormat() const { return signature; }
  std::string ToString() const;
  size_t size() const { return dataObjDic.size(); }

  std::vector<CSVDataObject>::const_iterator begin() const { return dataObjDic.begin(); }
  std::vector<CSVDataObject>::const_iterator end() const { return dataObjDic.end(); }

 private:
  CSVDataObject* Find(const std::string& key);

  std::string name;
  std::vector<std::string> atrributeKeys;
  std::vector<CSVDataObject> dataObjDic;  // in insertion order
  std::unordered_map<std::string, size_t> byKey;  // key -> position in dataObjDic
  std::string signature;
};

}  // namespace hc
