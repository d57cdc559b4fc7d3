/*
 * Checks the file layer on real files: fixed length records read and written by number or by byte
 * offset, files that grow at the end, text split into lines, and typed paths. Each file test gets
 * its own temporary directory, removed afterwards. Contents are often read back through
 * ReadWholeFile while the writer is still open, so data must reach the file with each write.
 * Failures come back as a false or empty result, with the reason in an optional error string.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "files_test.XXXXXX").string();
    // mkdtemp replaces the six X in place, so the path is known only after the call and the string
    // must be writable.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string In(const std::string& name) const { return dir + "/" + name; }
  // Replaces the whole content, as the true passed to Open empties the file. A failed assertion
  // here leaves only Put; the test that called it goes on.
  void Put(const std::string& name, const std::string& bytes) const {
    AppendFile f;
    ASSERT_TRUE(f.Open(In(name), true, nullptr));
    ASSERT_TRUE(f.Write(bytes, nullptr));
  }
  std::string dir;
};

TEST_F(FilesTest, RecordsByNumber) {
  RecordFile file;
  std::string error;
  ASSERT_TRUE(file.Open(In("ARVIK.SAV"), 10, true, &error)) << error;
  // Writing record 3 first leaves records 1 and 2 as a gap. Short data is filled with blanks to
  // ten bytes, and longer data is cut.
  ASSERT_TRUE(file.Write(3, "third", &error)) << error;
  ASSERT_TRUE(file.Write(1, "first record is too long", &error)) << error;
  // The size follows the highest record written: 3 records of 10 bytes.
  EXPECT_EQ(file.Size(), 30);
  EXPECT_EQ(file.Read(1), std::optional<std::string>("first reco"));
  EXPECT_EQ(file.Read(3), std::optional<std::string>("third     "));
  EXPECT_EQ(file.Read(2), std::optional<std::string>(std::string(10, '\0')));  // the gap
  EXPECT_EQ(file.Read(4), std::nullopt);
  // Records count from 1, so 0 is refused for reading and for writing.
  EXPECT_EQ(file.Read(0), std::nullopt);
  EXPECT_FALSE(file.Write(0, "x", &error));
  EXPECT_NE(error.find("ARVIK.SAV"), std::string::npos) << error;

  // What another reader sees is on disk already.
  EXPECT_EQ(ReadWholeFile(In("ARVIK.SAV")),
            std::optional<std::string>("first reco" + std::string(10, '\0') + "third     "));
}

TEST_F(FilesTest, ARecordCutShortIsNotRead) {
  // Eleven bytes in records of 8: record 2 begins at offset 8 and has three of its bytes.
  Put("PAFA.SAV", std::string(8, 'a') + "bbb");
  RecordFile file;
  ASSERT_TRUE(file.Open(In("PAFA.SAV"), 8, false, nullptr));
  EXPECT_EQ(file.Read(1), std::optional<std::string>("aaaaaaaa"));
  EXPECT_EQ(file.Read(2), std::nullopt);
  // Offsets count from 0, unlike record numbers. Three bytes from offset 8 end exactly at the end
  // of the file; a fourth makes the whole read fail, with no partial result.
  EXPECT_EQ(file.ReadAt(8, 3), std::optional<std::string>("bbb"));
  EXPECT_EQ(file.ReadAt(8, 4), std::nullopt);
  ASSERT_TRUE(file.WriteAt(2, "XY", nullptr));
  EXPECT_EQ(file.Read(1), std::optional<std::string>("aaXYaaaa"));
}

TEST_F(FilesTest, OpenFailuresNameThePathAndTheReason) {
  RecordFile file;
  std::string error;
  // The false means the file must already exist; it is not created.
  EXPECT_FALSE(file.Open(In("MISSING.SAV"), 50, false, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_NE(error.find(In("MISSING.SAV")), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(file.Open(dir, 50, true, &error));
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
  // A failed Open leaves the object closed, so a write reports failure.
  EXPECT_FALSE(file.Write(1, "x", &error));

  AppendFile log;
  EXPECT_FALSE(log.Open(In("no/such/dir/TEVIK.LOG"), false, &error));
  EXPECT_NE(error.find("TEVIK.LOG"), std::string::npos) << error;
  EXPECT_FALSE(log.Write("x", &error));
  EXPECT_FALSE(ReadTextLines(In("nothing.txt"), &error));
  EXPECT_NE(error.find("nothing.txt"), std::string::npos) << error;
  EXPECT_FALSE(FileExists(In("nothing.txt")));
  // A directory does not count as a file, even though the path exists.
  EXPECT_FALSE(FileExists(dir));
}

TEST_F(FilesTest, AppendFileAddsToTheEndAndIsOnDiskAfterEachWrite) {
  AppendFile log;
  ASSERT_TRUE(log.Open(In("run.LOG"), false, nullptr));
  ASSERT_TRUE(log.Write("one\r\n", nullptr));
  // Read back while the log is still open, so the bytes cannot be sitting in a buffer of the
  // writer.
  EXPECT_EQ(ReadWholeFile(In("run.LOG")), std::optional<std::string>("one\r\n"));
  log.Close();
  ASSERT_TRUE(log.Open(In("run.LOG"), false, nullptr));
  ASSERT_TRUE(log.Write("two\r\n", nullptr));
  EXPECT_EQ(ReadWholeFile(In("run.LOG")), std::optional<std::string>("one\r\ntwo\r\n"));
  AppendFile moved = std::move(log);
  // Moving hands over the open file and leaves the source closed.
  EXPECT_FALSE(log.IsOpen());
  // Called on an object that is still open: it starts over on the emptied file.
  ASSERT_TRUE(moved.Open(In("run.LOG"), true, nullptr));
  ASSERT_TRUE(moved.Write("new", nullptr));
  EXPECT_EQ(ReadWholeFile(In("run.LOG")), std::optional<std::string>("new"));
  EXPECT_TRUE(FileExists(In("run.LOG")));
}

TEST_F(FilesTest, TextLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line ends at LF, and a CR just before it is dropped; a CR elsewhere stays in the text. Byte
  // 1A ends the text and hides what follows. A final line end adds no empty line, and an empty
  // file gives no lines, not a failure.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nc", {"a", "", "c"}},
      {"last\r\n\x1A", {"last"}},
      {"text\x1Agarbage\r\n", {"text"}},
      {"cr\rinside\n", {"cr\rinside"}},
  };
  for (const auto& c : cases) {
    Put("text.HLP", c.bytes);
    auto lines = ReadTextLines(In("text.HLP"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TypedPaths, SeparatorsAndBaseNames) {
  EXPECT_EQ(NormalizeTypedPath("data\\2026\\Site1"), "data/2026/Site1");
  EXPECT_EQ(NormalizeTypedPath("/home/lab/x.ged"), "/home/lab/x.ged");
  EXPECT_EQ(UpperCaseBaseName("data/2026/site1.ran"), "data/2026/SITE1.RAN");
  // Nothing follows the last separator, so there is no base name to change.
  EXPECT_EQ(UpperCaseBaseName("Lab/Results/"), "Lab/Results/");
  EXPECT_EQ(UpperCaseBaseName("a1b.asc"), "A1B.ASC");
  // A backslash also separates here: Up keeps its case, and the backslash itself is not converted.
  EXPECT_EQ(UpperCaseBaseName("../Up\\low.clw"), "../Up\\LOW.CLW");
}

}  // namespace
}  // namespace platform
