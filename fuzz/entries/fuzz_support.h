#pragma once
// What every fuzz entry shares: a reader over the input bytes, the check that turns a broken
// invariant into a crash the fuzzer keeps, and a headless run of program code on the virtual
// clock with keys and serial bytes taken from the input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/scripted_keys.h"
#include "platform/simulated_port.h"
#include "platform/sound.h"

namespace fuzz {

// Aborts with `what` when `ok` is false: a finding, however the entry was called.
void Check(bool ok, const char* what);

// Consumes the input from the front; past the end every read gives zeros or empty texts.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return pos_ >= data_.size(); }
  std::size_t Left() const { return Empty() ? 0 : data_.size() - pos_; }
  uint8_t Byte();
  uint16_t Word();  // low byte first
  float Float();    // four bytes as an IEEE single, NaN and infinities included
  double Double();  // eight bytes
  // Up to n bytes.
  std::string_view Bytes(std::size_t n);
  // A piece whose length is the next byte (0-255).
  std::string_view Piece() { return Bytes(Byte()); }
  std::string_view Rest() { return Bytes(Left()); }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

// A key from one or two input bytes: 0xF0-0xFF start an extended key whose scan code is the
// next byte, 0xEF is the service chord, every other byte is that character.
platform::Key KeyFrom(FuzzInput& in);

// A serial device that answers each command it completes with the next reply of a list. A
// command is taken complete after every byte except the "X" of "XV".
class ReplyListDevice : public platform::SerialDevice {
 public:
  explicit ReplyListDevice(std::vector<std::string> replies) : replies_(std::move(replies)) {}
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override;
  const std::string& Commands() const { return commands_; }

 private:
  platform::SimulatedLine* line_ = nullptr;
  std::vector<std::string> replies_;
  std::size_t next_ = 0;
  std::string commands_;
};

// A serial device that sends fixed bytes once, from a given time, and ignores what it hears.
class StreamDevice : public platform::SerialDevice {
 public:
  StreamDevice(std::string bytes, double at) : bytes_(std::move(bytes)), at_(at) {}
  void Attach(platform::SimulatedLine& line) override;
  void OnByte(uint8_t, double) override {}

 private:
  std::string bytes_;
  double at_;
};

enum class RunEnd { Returned, ProgramEnd, Stalled, SwitchScreen, Abandon };

// One headless run: virtual clock started just before midnight, scripted keys, recorded sound.
class FuzzRun {
 public:
  explicit FuzzRun(double seconds_of_day = 86399.0);
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  platform::VirtualClock& clock() { return clock_; }
  platform::ScriptedKeys& keys() { return keys_; }
  platform::Runtime& rt() { return runtime_; }
  platform::Screen& screen() { return runtime_.screen(); }

  platform::SimulatedPort& Attach(platform::SerialDevice& device,
                                  const platform::LineSettings& settings);

  // Runs `program`; the outcomes a program may end with are returned, any other exception
  // goes on to the caller (a finding).
  template <class Program>
  RunEnd Run(Program&& program);

  int exit_code() const { return exit_code_; }

 private:
  platform::VirtualClock clock_;
  platform::ScriptedKeys keys_;
  platform::RecordingSound sound_;
  platform::Runtime runtime_;
  std::vector<std::unique_ptr<platform::SimulatedPort>> ports_;
  int exit_code_ = 0;
};

// Up to 64 keys of the input for `run`, each (0-63) x `step_s` after the one before; a path
// separator is typed as '_', so that whatever a run writes stays in the work directory. Returns
// the time of the last key.
double ScheduleInputKeys(FuzzRun& run, FuzzInput& in, double step_s);

// The screen's own invariants: cursor and viewport inside the page.
void CheckScreen(const platform::Screen& screen);

// With ROCKMAG_FUZZ_DUMP set in the environment: the shown page, the clock and `note` on
// stderr, to see where an input leads.
void DumpIfAsked(FuzzRun& run, std::string_view note);

// A folder of this process for the files the entries read and write (made on first use).
const std::string& WorkDirectory();
// Removes every file the runs before left in it.
void ClearWorkDirectory();
// Makes the work directory the current one (the programs use their fixed file names there)
// and empties it: files of an earlier input must not change this run.
void EnterEmptyWorkDirectory();
// Writes `bytes` as the whole file `path`.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// After a write of record `item` into a file that held `before`: a refused write left the file
// as it was; a done one changed only that record's 50 bytes (the file grows to hold it), which
// end in the bar and CR LF.
void CheckRecordWrite(const std::string& before, const std::string& after, int item, bool written);
// Every record of a settings file whole: 50 bytes, the bar and CR LF in place, a finite value.
void CheckSettingsFile(const std::string& path);
// A run log of whole lines: each ends in CR LF, and a line that starts with a date carries
// "mm-dd-yyyy hh:mm:ss" and a text after it.
void CheckRunLog(const std::string& path);
// A curve file of whole lines: its header, then data lines of nine numbers, each with CR LF;
// only the line being written when the program ended may be cut short. No file is whole too.
void CheckCurveFile(const std::string& path);
// The temperature field of the curve screen's header ("Temp:" at row 2, column 35), when
// shown, holds a number: no NaN, no infinity.
void CheckTemperatureShown(const platform::Screen& screen);

template <class Program>
RunEnd FuzzRun::Run(Program&& program) {
  try {
    program(runtime_);
    return RunEnd::Returned;
  } catch (const platform::ProgramEnd& end) {
    exit_code_ = end.exit_code;
    return RunEnd::ProgramEnd;
  } catch (const platform::ScenarioStalled&) {
    return RunEnd::Stalled;
  } catch (const platform::SwitchScreen&) {
    return RunEnd::SwitchScreen;
  } catch (const platform::Abandon&) {
    return RunEnd::Abandon;
  }
}

}  // namespace fuzz
