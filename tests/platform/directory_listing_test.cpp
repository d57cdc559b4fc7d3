/*
 * Checks how a directory is read, how its listing is laid out as text, and how a directory is
 * probed for writing. The tests work in a temporary directory on real files. ListDirectory gives
 * the entries and free space that DirectoryListingLines turns into lines, and failures must name
 * the path.
 */
#include "platform/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/harness/lab_files.h"
#include "tests/harness/temp_dir.h"

namespace platform {
namespace {

TEST(DirectoryListing, NamesSizesAndFreeSpace) {
  harness::ScopedTempDir dir;
  // Written by bare name and later found under dir.path(): the test relies on the temporary
  // directory being the current one.
  harness::WriteBytes("b.cur", std::string(1234, 'x'));
  harness::WriteBytes("a name; rm -rf $HOME", "");  // a name is only a name
  std::filesystem::create_directory("sub");
  auto listing = ListDirectory(dir.path().string() + "/");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->entries.size(), 3u);
  // The order is by name, not by creation: b.cur was written first.
  EXPECT_EQ(listing->entries[0].name, "a name; rm -rf $HOME");
  EXPECT_EQ(listing->entries[1].name, "b.cur");
  EXPECT_EQ(listing->entries[1].size, 1234u);
  EXPECT_TRUE(listing->entries[2].directory);
  EXPECT_GT(listing->free_bytes, 0u);
  auto lines = DirectoryListingLines("/lab/", *listing);
  // One heading, two lines for the three entries (two to a line), and the line with the free
  // space.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "/lab/");
  // With the heading gone, index 0 is the first line of entries.
  lines.erase(lines.begin());
  for (const auto& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(lines[0].find("1234"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("sub/"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("<DIR>"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("Bytes free"), std::string::npos) << lines[2];

  std::string error;
  EXPECT_FALSE(ListDirectory("no-such-dir/", &error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
  // The path exists but is a file, which must fail like a missing directory.
  EXPECT_FALSE(ListDirectory("b.cur/"));
}

TEST(DirectoryListing, ProbeLeavesEveryFileAsItWas) {
  harness::ScopedTempDir dir;
  harness::WriteBytes("dummy", "the operator's own file");
  std::string path = dir.path().string() + "/";
  EXPECT_TRUE(ProbeWritableDirectory(path));
  // The probe may neither reuse nor overwrite a name that is already there.
  EXPECT_EQ(harness::ReadBytes("dummy"), "the operator's own file");
  EXPECT_EQ(ListDirectory(path)->entries.size(), 1u);  // the probe's own file is gone

  std::string error;
  EXPECT_FALSE(ProbeWritableDirectory(path + "missing/", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  if (::geteuid() != 0) {  // root writes anywhere
    std::filesystem::create_directory("locked");
    ::chmod("locked", 0555);
    // Mode 0555 allows listing but no new files, so the directory exists and the probe must still
    // refuse it.
    EXPECT_FALSE(ProbeWritableDirectory(path + "locked/"));
  }
}

}  // namespace
}  // namespace platform
