/*
 * Keeps one table in memory between a file that is read and a file that is written. Awake must set
 * both paths before Load and Save use them. Load replaces the table only after the new text has
 * parsed, and among the editing methods only SetItemTableInfo saves at once; the other edits reach
 * the disk with the next Save.
 */
#include "core/data_manager.h"

#include <filesystem>

#include "platform/behaviour_registry.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(DataManager);

// Replaces the base creation step without calling it, so neither KeepAcrossLoads nor the removal
// of a second manager happens here. Instance() registers the object itself when it finds or
// creates it.
void DataManager::Awake() {
  _loadPath = DataFolder() + "/Load/";
  _savePath = DataFolder() + "/Save/";
  Load();
  Save();
}

void DataManager::Load() {
  if (!std::filesystem::is_directory(_loadPath)) {
    log::Error("The file not be found in this path. path:" + _loadPath);
    return;
  }
  std::optional<std::string> text = ReadTextFile(_loadPath + _fileName + EXTENSION);
  if (!text) return;  // the read error is logged by the file layer
  log::Debug(*text);
  std::unique_ptr<CSVTable> table = CSVTable::CreateTable(_fileName, *text);
  if (!table) return;  // refused, and logged; an earlier table stays
  _table = std::move(table);
  // This is the table written out again, trimmed and without carriage returns, not the raw file
  // text. Later edits do not refresh it; only another successful Load does.
  svc = _table->GetContent();
  log::Debug("获取到数据" + svc);
}

void DataManager::Save() {
  if (!_table) {
    log::Error("The table is null.");
    return;
  }
  std::string content = _table->GetContent();
  if (!std::filesystem::is_directory(_savePath)) {
    log::Info("未找到路径, 已自动创建");
    if (!EnsureFolder(_savePath)) return;
  }
  if (!WriteTextFile(_savePath + _fileName + EXTENSION, content)) return;
  log::Debug("保存到数据" + content);
}

std::string DataManager::GetAllTableInfo(const std::string& _key) {
  if (!_table) return "";
  CSVDataObject* row = _table->GetDataObject(_key);
  return row ? row->ToString() : "";
}

std::string DataManager::GetItemTableInfo(const std::string& _key, const std::string& _item) {
  if (!_table) return "";
  CSVDataObject* row = _table->GetDataObject(_key);
  return row ? row->GetValue(_item) : "";
}

void DataManager::SetItemTableInfo(const std::string& _key, const std::string& _item, const std::string& newValue) {
  if (!_table) return;
  if (CSVDataObject* row = _table->GetDataObject(_key)) row->SetKey(_item, newValue);
  Save();
}

void DataManager::AddItemTableInfo() {
  if (!_table) return;
  // A sample row with every column set to "0"; attribute names are the trimmed column names.
  const auto& keys = _table->AtrributeKeys();
  CSVDataObject::Attributes values;
  for (size_t i = 1; i < keys.size(); ++i) values.emplace_back(CsvTrim(keys[i]), "0");
  // With the columns id, hp and atk this adds 1005,0,0. The keys are passed on untrimmed so that
  // the signature matches the table's; a second call is refused as a duplicate.
  _table->AddDataObject("1005", CSVDataObject("1005", std::move(values), keys));
}

void DataManager::DeleteAllTableInfo() {
  if (_table) _table->DeleteAllDataObject();
}

void DataManager::DeleteItemTableInfo(const std::string& _key) {
  if (_table) _table->DeleteDataObject(_key);
}

void DataManager::Test() {
  if (!_table) {
    log::Error("The table is null.");
    return;
  }
  log::Debug(_table->ToString());
  if (_table->size() > 0 && _table->AtrributeKeys().size() > 1) {
    const CSVDataObject& first = *_table->begin();
    // A row read from a line that holds just its key has no attributes, so there may be no first
    // column to look up.
    const std::string column = first.begin() == first.end() ? std::string() : first.begin()->first;
    log::Info(GetAllTableInfo(first.ID()));
    if (!column.empty()) log::Info(GetItemTableInfo(first.ID(), column));
  }
  AddItemTableInfo();
  log::Debug(_table->ToString());
  DeleteItemTableInfo("1005");
  log::Debug(_table->ToString());
}

}  // namespace hc
