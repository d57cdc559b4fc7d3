// Every stored input of every fuzz target (its seeds and the inputs of past findings) through
// the target's entry. An entry aborts on a finding, so a regression fails its target's test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/entries/targets.h"

namespace fuzz {
// Found by argument-dependent lookup: the target's name in test listings.
void PrintTo(const Target& target, std::ostream* os) {
  *os << target.name;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(std::string_view target) {
  std::vector<fs::path> inputs;
  const fs::path dir = fs::path(ROCKMAG_FUZZ_DATA) / std::string(target);
  if (!fs::is_directory(dir)) return inputs;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StoredInputs : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(StoredInputs, RunWithoutFinding) {
  const fuzz::Target& target = GetParam();
  const std::vector<fs::path> inputs = InputsOf(target.name);
  ASSERT_FALSE(inputs.empty()) << "no stored inputs under tests/data/fuzz/" << target.name;
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.string());
    const std::string bytes = Bytes(path);
    EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  // The empty input is every target's first case.
  EXPECT_EQ(target.entry(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, StoredInputs,
                         ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) {
                           return std::string(info.param.name);
                         });

// Every target has a folder of inputs, and every folder belongs to a target.
TEST(StoredInputs, FoldersMatchTargets) {
  for (const fuzz::Target& target : fuzz::Targets())
    EXPECT_TRUE(fs::is_directory(fs::path(ROCKMAG_FUZZ_DATA) / std::string(target.name)))
        << target.name;
  for (const auto& entry : fs::directory_iterator(ROCKMAG_FUZZ_DATA))
    EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr)
        << entry.path().filename();
}

}  // namespace
