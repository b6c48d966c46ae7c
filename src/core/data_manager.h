#pragma once
// Loads the table "TestTable.csv" from the data folder's "/Load/" folder when it is created, writes it to
// "/Save/" at once, and saves it again whenever it is disabled. The folder and file names are fixed.
#include <memory>
#include <string>

#include "core/scene_singleton.h"
#include "core/csv_table.h"

namespace hc {

class DataManager : public SceneSingleton<DataManager> {
 public:
  HC_FIELDS_BASE(DataManager, SceneSingleton<DataManager>)

  static constexpr const char* EXTENSION = ".csv";

  // Creation: the two folders, then Load and Save. It is not registered as a survivor of scene loads.
  void Awake() override;
  void OnDisable() override { Save(); }

  void Load();
  void Save();
  std::string GetAllTableInfo(const std::string& _key);
  std::string GetItemTableInfo(const std::string& _key, const std::string& _item);
  void SetItemTableInfo(const std::string& _key, const std::string& _item, const std::string& newValue);
  void AddItemTableInfo();
  void DeleteAllTableInfo();
  void DeleteItemTableInfo(const std::string& _key);
  // Logs the table, changes a value, adds and removes the sample row: a check of the module by hand.
  void Test();

  CSVTable* table() const { return _table.get(); }
  const std::string& loadPath() const { return _loadPath; }
  const std::string& savePath() const { return _savePath; }
  const std::string& text() const { return svc; }

 private:
  std::string _loadPath;
  std::string _savePath;
  std::string _fileName = "TestTable";
  std::unique_ptr<CSVTable> _table;
  std::string svc;
};

}  // namespace hc
