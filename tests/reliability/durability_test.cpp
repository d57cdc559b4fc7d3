// Durability of the files the programs append to: a child process runs the program's own
// appending code and reports each record as the operator learns of it; the test kills it with
// SIGKILL at random moments and checks that every reported record is intact, that only the one
// record being written at the kill may be cut short, and that the result file's header is
// consistent with its records or one behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "arvik/bulk_list.h"
#include "arvik/bulk_test_log.h"
#include "arvik/evaluation_hooks.h"
#include "arvik/result_files.h"
#include "arvik/result_record.h"
#include "platform/number_text.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/temp_dir.h"
#include "tests/reliability/kill_at_random.h"

namespace reliability {
namespace {

// ARVIK against the simulated bridge, as the operator has it, in the current directory.
class ArvikRun {
 public:
  ArvikRun()
      : policy(s.screen()),
        watching(policy, nullptr),
        shell(s.runtime(), arvik::ARVIK_VARIANT,
              [this](const std::string&) -> platform::SerialPort& { return *port; }) {
    port = &s.AttachDevice(bridge, platform::LINE_4800_8N1);
    bridge.SetPolicy(&policy);
    arvik::RegisterArvikScreens(shell);
  }
  void Run(platform::Renderer& renderer) {
    s.runtime().SetRenderer(&renderer);
    s.Run([this](platform::Runtime&) { arvik::RunProgram(shell); });
  }

  harness::Scenario s{36000.0};
  sim::Bridge bridge;
  sim::DemoBenchPolicy policy;
  sim::WatchingRenderer watching;
  platform::SimulatedPort* port = nullptr;
  arvik::Shell shell;
};

void PrepareLaboratory() {
  arvik_test::WriteSettingsFile(arvik_test::CalibratedSettings());
  arvik_test::WritePafaFile();
  std::remove("BULK.TMP");
  std::remove("SITE.RAN");
  std::remove("SITE.ASC");
}

arvik::ResultRecord RecordOf(int k) {
  arvik::ResultRecord record;
  record.name = "SPEC" + std::to_string(k);
  record.mean_e6 = 100.0f + k;
  record.norming_e6 = 99.0f + k;
  for (int i = 1; i <= 6; ++i) record.tensor(i) = static_cast<float>(k) / i;
  return record;
}

constexpr int RESULT_RECORDS = 100;

TEST(Durability, ResultRecordsSurviveAKill) {
  harness::ScopedTempDir dir;
  const std::string ran = dir.path().string() + "/SITE.RAN";
  auto child = [&](Reporter& reporter) {
    harness::Scenario s(36000.0);
    for (const std::string& line : {dir.path().string(), std::string("site")}) {
      s.keys().Type(0.1, line);
      s.keys().At(0.1, platform::Key::Char(platform::CHAR_ENTER));
    }
    arvik::ResultFiles files;
    const arvik::EvaluationHooks hooks = arvik::WithDefaultHooks({}, s.runtime());
    lib::OrientationParameters p;
    p(1) = 12, p(3) = 12;
    s.Run([&](platform::Runtime& rt) {
      files.Select(rt, hooks, {p, dir.path().string(), "Press any key to abort program "});
      for (int k = 1; k <= RESULT_RECORDS; ++k) {
        if (!files.AppendResultRecord(RecordOf(k)).empty()) return;
        reporter.Written(k);
      }
    });
  };
  KillAtRandom(PrepareLaboratory, child, [&](int reported, bool killed) {
    const std::string bytes = ReadAll(ran);
    if (!killed) {
      EXPECT_EQ(reported, RESULT_RECORDS);
    }
    if (bytes.empty()) {
      EXPECT_EQ(reported, 0);
      return;
    }
    // A kill inside a write may leave that one write's bytes short: allowed only for a record
    // (or the first header) the operator was never told of, which the next append overwrites.
    const std::size_t len = arvik::RESULT_RECORD_LEN;
    const bool cut_short = bytes.size() % len != 0;
    if (bytes.size() < len) {
      EXPECT_EQ(reported, 0);
      return;
    }
    const int records = static_cast<int>(bytes.size() / len) - 1;
    EXPECT_GE(records, reported);
    EXPECT_LE(records + (cut_short ? 1 : 0), reported + 1) << "more than one unreported record";
    for (int k = 1; k <= records; ++k) {
      EXPECT_EQ(bytes.substr(k * arvik::RESULT_RECORD_LEN, arvik::RESULT_RECORD_LEN),
                arvik::EncodeResultRecord(RecordOf(k)))
          << "record " << k;
    }
    const arvik::ResultHeader header(bytes.substr(0, arvik::RESULT_RECORD_LEN));
    const int counted = header.NextRecord() - arvik::FIRST_SPECIMEN_RECORD;
    EXPECT_TRUE(counted == records || counted == records - 1)
        << "header counts " << counted << " of " << records << " records";
    EXPECT_GE(counted, reported - 1);
  });
}

constexpr int BULK_READINGS = 10;

TEST(Durability, BulkListSurvivesAKill) {
  harness::ScopedTempDir dir;
  auto child = [&](Reporter& reporter) {
    ArvikRun run;
    int asked = 0;
    bool finished = false;
    ScreenWatcher watcher(run.watching, [&](const platform::Screen& screen) {
      const int page = screen.WrittenPage();
      const int row = screen.CursorRow();
      const std::string text = screen.RowText(page, row);
      // The prompt of reading n: its number at column 21, "? " at 29, nothing typed yet.
      const std::string next = platform::FormatUsing("###", asked + 1);
      if (screen.CursorCol() == 31 && text.substr(20, 3) == next && text.substr(28, 2) == "? ") {
        ++asked;
        run.s.keys().Type(run.s.clock().Now(), asked <= BULK_READINGS
                                                   ? "S" + std::to_string(asked) + "\r"
                                                   : std::string("Q\r"));
      }
      if (text.find("Output on printer [Y/N] ? ") == 0 && !finished) {
        finished = true;
        run.s.keys().Type(run.s.clock().Now(), "n\x11");  // no printout, then Ctrl+Q
      }
      // A value shown beside a number: the operator has seen that reading.
      for (int r = 3; r <= 24; ++r) {
        const std::string line = screen.RowText(page, r);
        if (line.size() < 54 || line.substr(43, 10).find('E') == std::string::npos) continue;
        const int n = std::atoi(line.substr(20, 3).c_str());
        if (n > 0) reporter.Written(n);
      }
    });
    run.s.keys().When(1, 31, "MAIN  ", arvik_test::F(10));
    run.s.keys().When(1, 31, "AUX ", arvik_test::F(1));
    run.s.keys().When(1, 31, "AUX ", "n");  // no new holder
    run.Run(watcher);
  };
  KillAtRandom(PrepareLaboratory, child, [&](int reported, bool killed) {
    const std::string bytes = ReadAll("BULK.TMP");
    if (!killed) {
      EXPECT_EQ(reported, BULK_READINGS);
    }
    const std::string header = arvik::BulkListHeader();
    if (bytes.size() < header.size()) {
      EXPECT_EQ(reported, 0);
      return;
    }
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    std::size_t at = header.size();
    int lines = 0;
    while (at < bytes.size()) {
      const int n = lines + 1;
      const std::string expected = arvik::BulkListLine(n, "S" + std::to_string(n), 0);
      const std::string line = bytes.substr(at, expected.size());
      // A line cut short by the kill is the one being written: it must not be a reported one.
      if (line.size() < expected.size()) break;
      EXPECT_EQ(line.substr(0, 43), expected.substr(0, 43)) << "line " << n;
      EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << "line " << n;
      at += expected.size();
      ++lines;
    }
    EXPECT_GE(lines, reported);
    EXPECT_LE(lines, reported + 1);
  });
}

constexpr int TEST_READINGS = 10;  // readings 0..10 of one bulk test

TEST(Durability, BulkTestLogSurvivesAKill) {
  harness::ScopedTempDir dir;
  auto child = [&](Reporter& reporter) {
    ArvikRun run;
    ScreenWatcher watcher(run.watching, [&](const platform::Screen& screen) {
      // Reading i shown at the start of its row ("####" and the bulk value at column 22).
      for (int r = 3; r <= 22; ++r) {
        const std::string line = screen.RowText(screen.WrittenPage(), r);
        if (line.size() < 32 || line.substr(21, 10).find('E') == std::string::npos) continue;
        const std::string number = line.substr(0, 4);
        if (number.find_first_not_of(' ') == std::string::npos) continue;
        reporter.Written(std::atoi(number.c_str()) + 1);
      }
    });
    auto& keys = run.s.keys();
    keys.When(1, 31, "MAIN  ", platform::Key::Service());
    keys.When(1, 31, "SERV", arvik_test::F(3));
    keys.When(5, 1, "BXM-5 serial number", "123\r");
    keys.When(6, 1, "Print data", "n");
    keys.When(7, 1, "Remark", "kill test\r");
    keys.When(8, 1, "Number of tests", "1\r");
    keys.When(9, 1, "Number of measurements", std::to_string(TEST_READINGS) + "\r");
    keys.When(0, 1, "--> Press any key to exit this routine", " ");
    keys.When(1, 31, "SERV", arvik_test::CtrlQ());
    run.Run(watcher);
  };
  auto log_name = [] {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().extension() == ".B23") return entry.path().string();
    return std::string();
  };
  auto prepare = [&] {
    PrepareLaboratory();
    if (const std::string name = log_name(); !name.empty()) std::remove(name.c_str());
  };
  KillAtRandom(prepare, child, [&](int reported, bool killed) {
    const std::string name = log_name();
    if (name.empty()) {
      EXPECT_EQ(reported, 0);
      return;
    }
    const std::string bytes = ReadAll(name);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) break;  // the line being written at the kill
      lines.push_back(bytes.substr(at, end + 2 - at));
      at = end + 2;
    }
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].substr(0, 16), "BULK TEST BXM-5S");
    }
    if (lines.size() > 1) {
      EXPECT_EQ(lines[1], arvik::BulkTestHeadsLine());
    }
    int readings = 0;
    for (std::size_t k = 2; k < lines.size() && readings <= TEST_READINGS; ++k, ++readings) {
      const std::string expected = arvik::BulkTestReadingLine(readings, 1, 0, 0);
      EXPECT_EQ(lines[k].size(), expected.size()) << "reading " << readings;
      EXPECT_EQ(lines[k].substr(0, 3), expected.substr(0, 3)) << "reading " << readings;
    }
    EXPECT_GE(readings, reported);
    EXPECT_LE(readings, reported + 1);
    if (!killed) {
      EXPECT_EQ(reported, TEST_READINGS + 1);
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(TEST_READINGS + 5));
      EXPECT_EQ(lines.back(), arvik::BulkTestSeparatorLine());
    }
  });
}

}  // namespace
}  // namespace reliability
