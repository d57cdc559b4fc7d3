// The settings items that the instrument routines write, and in which order. A record that is
// written again with the bytes it already had leaves no trace in the file, and the order of
// three writes cannot be read from the file at all; so this test binary takes over the
// positioned writes through which every settings record goes (each is handed on to the kernel
// unchanged) and notes, while a test listens, which record of which file each one was. A test
// can also have the records of one file refused, as a full disk would refuse them.

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lib/settings.h"
#include "tests/arvik/aux_fixture.h"

namespace {

struct RecordWrite {
  std::string file;  // base name
  long record;       // 1-based
};

struct WriteLog {
  bool listening = false;
  std::vector<RecordWrite> writes;
  std::string failing_file;  // records of this file are refused as by a full disk
};

WriteLog& Log() {
  static WriteLog log;
  return log;
}

std::string BaseNameOf(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char target[4096];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  const std::string path(target, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  WriteLog& log = Log();
  constexpr long LEN = lib::SETTINGS_RECORD_LEN;
  if (log.listening && static_cast<long>(count) == LEN && offset % LEN == 0) {
    const std::string file = BaseNameOf(fd);
    log.writes.push_back({file, static_cast<long>(offset / LEN) + 1});
    if (file == log.failing_file) {
      errno = ENOSPC;
      return -1;
    }
  }
  return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, buf, count, offset));
}

namespace arvik_test {
namespace {

class SettingsWriteOrder : public AuxScenario {
 protected:
  void TearDown() override { Log() = {}; }
  // Runs ARVIK and returns the records written to ARVIK.SAV meanwhile, in order.
  std::vector<long> RunAndRecordWrites(const std::string& failing_file = {}) {
    Log() = {};
    Log().listening = true;
    Log().failing_file = failing_file;
    EXPECT_EQ(RunArvik(), 0);
    Log().listening = false;
    std::vector<long> records;
    for (const RecordWrite& w : Log().writes)
      if (w.file == "ARVIK.SAV") records.push_back(w.record);
    return records;
  }
};

using Records = std::vector<long>;

TEST_F(SettingsWriteOrder, AcceptedCalibrationWritesGainBGainAAndDelta) {
  AuxKey(3);
  s.keys().When(18, 1, "--> Press <CR> to save calibration data", Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), (Records{3, 5, 6}));
}

TEST_F(SettingsWriteOrder, RefusedCalibrationWritesNothing) {
  bridge.bench().standard.bulk_max = 1.25 * 1.04 * 2.5e-2;
  bridge.bench().standard.bulk_min = 1.25 * 1.04 * 2.5e-2 - 0.5e-2;
  AuxKey(3);
  s.keys().When(22, 1, "--> Press <ESC> key to abort calibration", Esc());
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), Records{});
}

TEST_F(SettingsWriteOrder, NewStandardThenTheResetValues) {
  AuxKey(2);
  TypeNewStandard("3.0e-2", "2.4e-2");
  AtAux(2);
  s.keys().When(11, 1, "Any changes [Y/N] ", "n");
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), (Records{2, 4, 3, 5, 6, 7, 8, 9}));
}

TEST_F(SettingsWriteOrder, SavedHolderWritesItsThreeItems) {
  AuxKey(4);
  s.keys().When(20, 1, "--> Press <CR> to save the data and complete this routine", Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), (Records{7, 8, 9}));
}

TEST_F(SettingsWriteOrder, SuspiciousHolderDeclinedWritesNothing) {
  bridge.bench().holder = {-25e-6, -25e-6, -25e-6, 0, 0, 0};
  AuxKey(4);
  s.keys().When(20, 1, "--> Save the data and complete this routine [y/n] ?", "n");
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), Records{});
}

TEST_F(SettingsWriteOrder, HolderOfTheBulkSeriesSavedInTheSameOrder) {
  AuxKey(1);
  HolderOnlyBulkSeries();
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites(), (Records{7, 8, 9}));
}

// Settings that cannot be written are said to be unsaved, long enough to be read, and memory
// keeps what the file holds.
TEST_F(SettingsWriteOrder, UnwritableCalibrationIsReportedNotTakenForSaved) {
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(3);
  s.keys().When(18, 1, "--> Press <CR> to save calibration data", Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunAndRecordWrites("ARVIK.SAV"), (Records{3, 5, 6}));
  EXPECT_EQ(FileBytes("ARVIK.SAV"), before);
  const Frame& told =
      FirstFrameWith(19, 1, "ARVIK.SAV cannot be written, the values are not saved");
  const Frame& next =
      FrameWhere([&](const Frame& f) { return &f > &told && !f.Shows(19, 1, "ARVIK.SAV cannot"); },
                 "after the message");
  EXPECT_GE(next.t - told.t, 2.9);
  EXPECT_FLOAT_EQ(shell.common.bulk_gain, 1.04f);
}

}  // namespace
}  // namespace arvik_test
