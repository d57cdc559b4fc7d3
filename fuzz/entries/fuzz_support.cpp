/*
 * Turns fuzz input into values, keys and serial traffic, drives program code on a virtual clock,
 * and checks the screen and files that a run leaves. Reads go through FuzzInput, whose position
 * only moves forward, so the order of an entry's reads decides what each byte means. FuzzRun joins
 * the clock, keys, sound and ports, so one run sees one time. The file helpers share one directory
 * per process, and a broken rule ends in Check, which aborts.
 */
#include "fuzz/entries/fuzz_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "lib/settings.h"

namespace fuzz {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

uint8_t FuzzInput::Byte() {
  if (Empty()) return 0;
  return static_cast<uint8_t>(data_[pos_++]);
}

uint16_t FuzzInput::Word() {
  // The low byte is read in its own statement because the order of two Byte calls inside one
  // expression is not fixed: 0x34 then 0x12 must give 0x1234.
  const uint16_t low = Byte();
  return static_cast<uint16_t>(low | (Byte() << 8));
}

float FuzzInput::Float() {
  uint32_t bits = 0;
  // The first byte lands in the lowest bits: 00 00 80 3F gives 0x3F800000, which is 1.0.
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(Byte()) << (8 * i);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double FuzzInput::Double() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string_view FuzzInput::Bytes(std::size_t n) {
  if (Empty()) return {};
  n = std::min(n, data_.size() - pos_);
  std::string_view piece = data_.substr(pos_, n);
  pos_ += n;
  return piece;
}

platform::Key KeyFrom(FuzzInput& in) {
  const uint8_t b = in.Byte();
  if (b >= 0xF0) return platform::Key::Extended(in.Byte());
  if (b == 0xEF) return platform::Key::Service();
  return platform::Key::Char(b);
}

void ReplyListDevice::OnByte(uint8_t byte, double t) {
  commands_.push_back(static_cast<char>(byte));
  if (byte == 'X') return;
  // Once the list is used up the device stays silent, though commands_ goes on recording. "XV"
  // draws one reply, sent 0.01 s after the V.
  if (next_ >= replies_.size()) return;
  line_->Send(replies_[next_++], t + 0.01);
}

void StreamDevice::Attach(platform::SimulatedLine& line) {
  if (!bytes_.empty()) line.Send(bytes_, at_);
}

// Members are built in the order the class declares them; runtime_ is given the clock, keys and
// sound, so it must stay declared after them.
FuzzRun::FuzzRun(double seconds_of_day)
    : clock_(seconds_of_day), keys_(clock_), runtime_(clock_, keys_, sound_) {
  keys_.WatchScreen(runtime_.screen());
}

platform::SimulatedPort& FuzzRun::Attach(platform::SerialDevice& device,
                                         const platform::LineSettings& settings) {
  // Each port is its own heap object, so the reference returned stays valid when ports_ grows.
  ports_.push_back(std::make_unique<platform::SimulatedPort>(clock_, device, settings));
  runtime_.WatchPort(*ports_.back());
  return *ports_.back();
}

double ScheduleInputKeys(FuzzRun& run, FuzzInput& in, double step_s) {
  double t = 0;
  for (int k = 0; k < 64 && !in.Empty(); ++k) {
    // The gap comes from the low six bits: byte 70 with a step of 0.5 gives 6 x 0.5 = 3 s. A gap
    // of zero puts two keys at the same time.
    t += (in.Byte() % 64) * step_s;
    platform::Key key = KeyFrom(in);
    if (key.kind == platform::KeyKind::Char && (key.code == '/' || key.code == '\\'))
      key.code = '_';
    run.keys().At(t, key);
  }
  return t;
}

void CheckScreen(const platform::Screen& screen) {
  Check(screen.CursorRow() >= 1 && screen.CursorRow() <= platform::SCREEN_ROWS, "cursor row");
  Check(screen.CursorCol() >= 1 && screen.CursorCol() <= platform::SCREEN_COLS, "cursor column");
  Check(screen.ViewTop() >= 1 && screen.ViewTop() <= screen.ViewBottom() &&
            screen.ViewBottom() <= platform::SCREEN_ROWS,
        "text viewport");
}

void DumpIfAsked(FuzzRun& run, std::string_view note) {
  if (!std::getenv("ROCKMAG_FUZZ_DUMP")) return;
  const platform::Screen& screen = run.screen();
  std::fprintf(stderr, "--- %.*s at t=%.3f\n", static_cast<int>(note.size()), note.data(),
               run.clock().Now());
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    std::fprintf(stderr, "%2d|%s|\n", row, screen.RowText(screen.ShownPage(), row).c_str());
}

const std::string& WorkDirectory() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rockmag-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX, so it needs a writable buffer with its own
    // end mark.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    Check(mkdtemp(buffer.data()) != nullptr, "cannot make the work directory");
    return std::string(buffer.data());
  }();
  // Registered after `dir` was made, so it runs before `dir` is destroyed.
  static const bool removed_at_exit = std::atexit([] {
                                        // The error_code form of remove_all reports a file-system
                                        // failure without throwing; an exception leaving an exit
                                        // handler would end the process through terminate.
                                        std::error_code ignored;
                                        std::filesystem::remove_all(dir, ignored);
                                      }) == 0;
  (void)removed_at_exit;
  return dir;
}

void ClearWorkDirectory() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void EnterEmptyWorkDirectory() {
  static const bool in_work_directory = chdir(WorkDirectory().c_str()) == 0;
  Check(in_work_directory, "cannot enter the work directory");
  ClearWorkDirectory();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "cannot write a fuzz file");
}

std::string ReadFile(const std::string& path) {
  // A missing file reads as an empty string, so the run log and curve checks accept it just as an
  // empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckRecordWrite(const std::string& before, const std::string& after, int item, bool written) {
  if (!written) {
    Check(after == before, "a refused write changed the file");
    return;
  }
  // Items count from 1: item 3 covers bytes 100 to 149.
  const std::size_t begin = static_cast<std::size_t>(item - 1) * lib::SETTINGS_RECORD_LEN;
  const std::size_t end = begin + lib::SETTINGS_RECORD_LEN;
  Check(after.size() == std::max(before.size(), end), "file length after a write");
  // When the item starts beyond the old end, only the old bytes are compared; what fills the gap
  // is left open.
  Check(after.compare(0, std::min(begin, before.size()), before, 0,
                      std::min(begin, before.size())) == 0,
        "a write changed the records before it");
  if (before.size() > end)
    Check(after.compare(end, std::string::npos, before, end) == 0,
          "a write changed the records after it");
  Check(after.compare(begin + 47, 3, "|\r\n") == 0, "bar and line end of a written record");
}

void CheckSettingsFile(const std::string& path) {
  const std::string bytes = ReadFile(path);
  // Comes first, as the loop takes whole 50-byte views that would otherwise run past the end.
  Check(bytes.size() % lib::SETTINGS_RECORD_LEN == 0, "settings file cut inside a record");
  for (std::size_t at = 0; at < bytes.size(); at += lib::SETTINGS_RECORD_LEN) {
    const std::string_view record(bytes.data() + at, lib::SETTINGS_RECORD_LEN);
    Check(record.substr(47) == "|\r\n", "settings record without its bar and line end");
    Check(std::isfinite(lib::ParseSettingsRecord(record).value), "settings value not finite");
  }
}

namespace {

bool DigitsAt(std::string_view line, std::size_t at, std::size_t n) {
  for (std::size_t i = at; i < at + n; ++i)
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  return true;
}

}  // namespace

void CheckRunLog(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.empty()) return;
  // With a CR LF at the very end, the find in the loop succeeds for every line, so end - at is a
  // valid length.
  Check(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0,
        "run log ends inside a line");
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    const std::string_view line(bytes.data() + at, end - at);
    at = end + 2;
    // A dated LogLine: "mm-dd-yyyy hh:mm:ss" and its text.
    if (line.size() >= 10 && DigitsAt(line, 0, 2) && line[2] == '-' && DigitsAt(line, 3, 2) &&
        line[5] == '-' && DigitsAt(line, 6, 4)) {
      // Date, blank and time take 19 characters, and a dated line must hold at least 21. Digits
      // and separators are tested, not ranges: 99-99-9999 passes as a date.
      Check(line.size() > 20 && line[10] == ' ' && DigitsAt(line, 11, 2) && line[13] == ':' &&
                DigitsAt(line, 14, 2) && line[16] == ':' && DigitsAt(line, 17, 2),
            "a log line with a damaged date or time");
    }
  }
}

void CheckCurveFile(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.empty()) return;
  std::size_t at = bytes.find("\r\n");
  Check(at != std::string::npos, "curve file without a whole header");
  at += 2;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    Check(end != std::string::npos, "curve file ends inside a line");
    std::istringstream fields(bytes.substr(at, end - at));
    int count = 0;
    for (double x; fields >> x; ++count) Check(std::isfinite(x), "a curve field that is no number");
    // The reading loop stops at the first field that is no number. Nine numbers followed by "***"
    // leave eof unset and fail; a tenth number fails the count.
    Check(count == 9 && fields.eof(), "a curve line without its nine numbers");
    at = end + 2;
  }
}

void CheckTemperatureShown(const platform::Screen& screen) {
  const std::string row = screen.RowText(screen.ShownPage(), 2);
  // Offset 34 is column 35, and the eight characters after the label end at offset 46, hence 47.
  // Without the label there is nothing to check.
  if (row.size() < 47 || row.compare(34, 5, "Temp:") != 0) return;
  const std::string field = row.substr(39, 8);
  Check(field.find_first_of("NaIinf") == std::string::npos, "a temperature shown as no number");
}

}  // namespace fuzz
