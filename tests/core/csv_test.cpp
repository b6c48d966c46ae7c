/*
 * Checks the CSV table by itself, then the data manager that keeps one such table on disk. The
 * table tests parse text, look up or change rows by key, and compare the text written back along
 * with the logged messages. The manager tests give each case a folder of its own: input goes into
 * Load, the first Instance() call reads it and writes it to Save, and later edits are checked in
 * memory or in the saved file. Input files and the log capture therefore have to be in place
 * before that first call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/csv_table.h"
#include "core/data_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/world.h"

namespace hc::test {
namespace {

TEST(CsvTable, RoundTripDropsBlanksAndCarriageReturns) {
  const std::string file = "id , name ,hp\r\n1001, 战士 , 300\r\n1002,法师,120\r\n1003";
  auto table = CSVTable::CreateTable("TestTable", file);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetContent(), "id,name,hp\n1001,战士,300\n1002,法师,120\n1003");
  // GetFormat keeps the header names as they were read, blanks included, and puts a dash after
  // each, while GetContent and lookups use the trimmed names.
  EXPECT_EQ(table->GetFormat(), "id - name -hp-");
  EXPECT_EQ((*table)["1001"]->GetValue("name"), "战士");
  EXPECT_EQ((*table)["1002"]->ToString(), "name: 法师.  hp: 120.  ");
}

// A repeated row key is logged yet the table is still made, whereas a missing body, a surplus
// field or a repeated column name refuses the whole table.
TEST(CsvTable, MessagesOfRefusedInput) {
  struct Case {
    std::string text;
    const char* logged;
    bool accepted;
  };
  for (const Case& c : {Case{"id,name", "The csv file is not csv table format.", false},
                        Case{"id,name\n1,a\n1,b", "表中已经存在主键为 '1' 的对象！设置失败！", true},
                        Case{"id,name\n1,a,extra", "line 2 has 3 fields", false},
                        Case{"id,name,name\n1,a,b", "appears twice", false}}) {
    // A capture for each case keeps a message logged by an earlier case from satisfying this one.
    LogCapture log;
    auto table = CSVTable::CreateTable("TestTable", c.text);
    EXPECT_EQ(table != nullptr, c.accepted) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.text;
  }
}

// The text after the last line feed counts as a row whose key is empty. Writing that row back
// gives an empty last line, so the trailing line feed survives the round trip.
TEST(CsvTable, ATrailingLineFeedMakesARowWithTheEmptyKey) {
  auto table = CSVTable::CreateTable("TestTable", "id,name\n1,a\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size(), 2u);
  LogCapture log;
  EXPECT_NE(table->GetDataObject(""), nullptr);
  EXPECT_EQ(table->GetContent(), "id,name\n1,a\n");
  EXPECT_TRUE(log.lines().empty());
}

TEST(CsvTable, LookupsOfWhatIsNotThereAreLogged) {
  auto table = CSVTable::CreateTable("TestTable", "id,name\n1,a");
  LogCapture log;
  EXPECT_EQ(table->GetDataObject("9"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The table not include data of this key.9"));
  CSVDataObject* row = table->GetDataObject("1");
  EXPECT_EQ(row->GetValue("hp"), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The data not include value of this key."));
  row->SetKey("hp", "5");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The data not include the key."));
  table->DeleteDataObject("9");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The table not include the key."));

  // Both additions are refused: the first object's own key is 3 while it is filed under 2, and the
  // second has a column hp where the table has name. The size stays at 1.
  table->AddDataObject("2", CSVDataObject("3", {{"name", "b"}}, {"id", "name"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "所设对象的主键值与给定主键值不同！设置失败！"));
  table->AddDataObject("2", CSVDataObject("2", {{"hp", "b"}}, {"id", "hp"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "所设对象的的签名与表的签名不同！设置失败！"));
  EXPECT_EQ(table->size(), 1u);

  table->DeleteAllDataObject();
  EXPECT_EQ(table->GetContent(), "id,name");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The table is empty, fuction named 'GetContent()' will just retrun key's list."));
}

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test and emptied first, so files left by another test
    // or an earlier run cannot change the result.
    root = std::filesystem::path(HEROCITY_TEST_BIN_DIR) / "data_manager" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    SetDataFolderOverride(root.string());
  }
  void TearDown() override { SetDataFolderOverride(""); }
  std::filesystem::path root;
};

TEST_F(DataManagerTest, LoadsFromLoadAndWritesToSave) {
  WriteTextFile((root / "Load" / "TestTable.csv").string(), "id,name,hp\r\n1001, 战士 ,300");
  World world;
  LogCapture log;
  DataManager* dm = DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->text(), "id,name,hp\n1001,战士,300");
  EXPECT_TRUE(log.Contains("获取到数据id,name,hp"));
  EXPECT_TRUE(log.Contains("未找到路径, 已自动创建"));
  EXPECT_EQ(ReadTextFile((root / "Save" / "TestTable.csv").string()), "id,name,hp\n1001,战士,300");

  // Changing a value writes the Save file at once, with no separate call to Save.
  dm->SetItemTableInfo("1001", "hp", "450");
  EXPECT_EQ(ReadTextFile((root / "Save" / "TestTable.csv").string()), "id,name,hp\n1001,战士,450");
  EXPECT_EQ(dm->GetItemTableInfo("1001", "name"), "战士");
}

// The added row 1005 must use the same trimmed column names as the parsed header. If the two were
// trimmed differently, its zeros would be filed under names that the lookup and the writer do not
// find.
TEST_F(DataManagerTest, OneTrimmingRuleSoASampleRowKeepsItsValuesThroughSaveAndLoad) {
  // Header names end in white space other than blanks and tabs.
  WriteTextFile((root / "Load" / "TestTable.csv").string(), "id,name\f,hp\v\n1001,战士,300");
  World world;
  DataManager* dm = DataManager::Instance();
  dm->AddItemTableInfo();
  dm->Save();
  EXPECT_EQ(dm->GetItemTableInfo("1005", "name"), "0");
  // Save and Load use different folders, so the saved file is copied over the input before it can
  // be read back.
  std::filesystem::copy_file(root / "Save" / "TestTable.csv", root / "Load" / "TestTable.csv",
                             std::filesystem::copy_options::overwrite_existing);
  dm->Load();
  EXPECT_EQ(dm->text(), "id,name,hp\n1001,战士,300\n1005,0,0");
}

TEST_F(DataManagerTest, TablesAreLoggedAtDebugLevelOnly) {
  WriteTextFile((root / "Load" / "TestTable.csv").string(), "id,name\n1001,战士");
  World world;
  LogCapture log;
  DataManager::Instance();
  size_t tables = 0;
  // The row key 1001 marks the log lines that carry table contents; other messages may have any
  // level.
  for (const LogLine& l : log.lines())
    if (l.text.find("1001") != std::string::npos) {
      ++tables;
      EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    }
  EXPECT_EQ(tables, 3u);  // the file read, the table loaded, the table saved
}

// Deleting b moves c and d up one place, and lookups by key must still reach the right rows.
// Adding b again puts it at the end, not in its old place.
TEST(CsvTable, KeyedLookupsFollowDeletions) {
  auto table = CSVTable::CreateTable("TestTable", "id,v\na,1\nb,2\nc,3\nd,4");
  table->DeleteDataObject("b");
  EXPECT_EQ(table->GetDataObject("c")->GetValue("v"), "3");
  EXPECT_EQ(table->GetDataObject("d")->GetValue("v"), "4");
  table->AddDataObject("b", CSVDataObject("b", {{"v", "5"}}, table->AtrributeKeys()));
  EXPECT_EQ(table->GetContent(), "id,v\na,1\nc,3\nd,4\nb,5");
  // Key a existed before the table was emptied, so a stale entry for it would make this addition
  // fail or return the old value 1.
  table->DeleteAllDataObject();
  table->AddDataObject("a", CSVDataObject("a", {{"v", "6"}}, table->AtrributeKeys()));
  EXPECT_EQ(table->GetDataObject("a")->GetValue("v"), "6");
}

// SetUp creates only the root folder, so there is no Load folder to read. With no table loaded,
// saving must log an error and leave no file behind.
TEST_F(DataManagerTest, AMissingLoadFolderIsLoggedAndNothingIsSaved) {
  World world;
  LogCapture log;
  DataManager::Instance();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The file not be found in this path. path:" + root.string() + "/Load/"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The table is null."));
  EXPECT_FALSE(std::filesystem::exists(root / "Save" / "TestTable.csv"));
}

}  // namespace
}  // namespace hc::test
