/*
 * Lets the operator choose a pair of result files, checks that an existing one fits the current
 * parameters, and appends specimens to it. Select must succeed first: it repeats OpenPair until
 * both files are open, then either takes over the header found or prepares one in memory.
 * AppendResultRecord writes to the binary file and ArchiveReport to the text file, each
 * independently of the other. The record count in the file's header decides where the next
 * specimen goes. Failures in appending come back as text, while a refused pair ends the program.
 */
#include "arvik/result_files.h"

#include <filesystem>
#include <limits>

#include "arvik/parameter_warning.h"
#include "arvik/status_text.h"
#include "platform/line_input.h"
#include "platform/number_text.h"

namespace arvik {
namespace {

constexpr std::string_view PATH_HINT = "drive:\\dir1\\dir2\\...\\     <CR> ... current";
constexpr std::string_view NAME_HINT = "without extension, 8 chars max.";
constexpr int HINT_COLUMN = 38;
constexpr int STATUS_PATH_COLUMN = 2;
constexpr int STATUS_CLEARED_WIDTH = 30;
// Columns 2-29: column 30 stays blank before the screen title at 31.
constexpr std::size_t STATUS_PATH_WIDTH = 28;
constexpr std::string_view CUT_MARK = "...";

bool RecordCountValid(int16_t next_record, long file_size) {
  if (next_record < FIRST_SPECIMEN_RECORD) return false;
  // Records count from 1, so a next record of 5 needs 4 complete records, 4 * 64 = 256 bytes. A
  // longer file passes too, for instance when a specimen was written but the header update after
  // it failed.
  return static_cast<long>(next_record - 1) * static_cast<long>(RESULT_RECORD_LEN) <= file_size;
}

std::string CurrentDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : dir;
}

// Hint at column 38 of the current line, then the entry from column 1 of the same line.
std::string AskWithHint(platform::Runtime& rt, std::string_view hint, std::string_view prompt) {
  platform::Screen& screen = rt.screen();
  screen.Tab(HINT_COLUMN);
  screen.Print(hint);
  screen.Locate(screen.CursorRow(), 1);
  return platform::InputText(rt, prompt);
}

// Paths on Linux are far longer than the 30 columns the status line has for them: a long one
// keeps its end (the name and the folders nearest to it) behind a mark, so that the title and
// the fields to its right are not overwritten.
void ShowPathInStatusLine(platform::Screen& screen, const std::string& text) {
  PrintStatusText(screen, 1, std::string(STATUS_CLEARED_WIDTH, ' '));
  PrintStatusText(screen, STATUS_PATH_COLUMN, ClipStatusPath(text, STATUS_PATH_WIDTH));
}

void ReportIllegalPath(platform::Runtime& rt) {
  rt.Beep();
  rt.screen().ClearViewport();
  PrintStatusText(rt.screen(), STATUS_PATH_COLUMN, "Illegal pathname" + std::string(26, ' '),
                  STATUS_FG + BLINK, STATUS_BG);
}

}  // namespace

std::string ClipStatusPath(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  // With no room for more than the mark, the bare end of the text is kept. Otherwise the mark
  // counts towards the width: 40 characters cut to 28 become the mark and the last 25.
  if (width <= CUT_MARK.size()) return std::string(text.substr(text.size() - width));
  return std::string(CUT_MARK) + std::string(text.substr(text.size() - (width - CUT_MARK.size())));
}

HeaderCheck CheckResultHeader(const ResultHeader& header, long file_size,
                              const lib::OrientationParameters& p) {
  // The count is tested before the parameters, because in a file of another kind the parameter
  // fields mean nothing.
  if (!RecordCountValid(header.NextRecord(), file_size)) return HeaderCheck::Damaged;
  for (int i = 1; i <= 4; ++i) {
    if (header.Param(i) != p(i)) return HeaderCheck::ParameterMismatch;
  }
  return HeaderCheck::Valid;
}

bool ResultFiles::RanEmpty() const {
  return !ran_.IsOpen() || ran_.Size() == 0;
}

bool ResultFiles::OpenPair(platform::Runtime& rt) {
  platform::Screen& screen = rt.screen();
  std::string typed = AskWithHint(rt, PATH_HINT, "Path ");
  path_ = typed.empty() ? CurrentDirectory() : platform::NormalizeTypedPath(typed);
  if (path_.empty() || path_.back() != '/') path_ += '/';
  ShowPathInStatusLine(screen, path_);

  screen.PrintLine();
  std::string name = platform::UpperCaseBaseName(
      platform::NormalizeTypedPath(AskWithHint(rt, NAME_HINT, "Name of file ")));
  ShowPathInStatusLine(screen, path_ + name + ".RAN|ASC");
  // The name may itself contain folders: path "/d/" with name "sub/X" gives the base name "X" and
  // the full base "/d/sub/X".
  std::size_t slash = name.find_last_of('/');
  base_name_ = slash == std::string::npos ? name : name.substr(slash + 1);
  full_base_ = path_ + name;

  // A pair from an earlier selection is still open here. It is closed before any return, so a
  // failed attempt leaves neither file open.
  ran_.Close();
  asc_.Close();
  if (base_name_.empty()) return false;
  std::string error;
  if (!ran_.Open(full_base_ + ".RAN", RESULT_RECORD_LEN, true, &error)) return false;
  if (!asc_.Open(full_base_ + ".ASC", false, &error)) {
    // Both files are open or neither is; Select relies on this when it asks again.
    ran_.Close();
    return false;
  }
  return true;
}

void ResultFiles::Select(platform::Runtime& rt, const EvaluationHooks& hooks,
                         const ResultFilesSetting& setting) {
  platform::Screen& screen = rt.screen();
  while (!OpenPair(rt)) ReportIllegalPath(rt);
  screen.PrintLine();

  const lib::OrientationParameters& p = setting.p;
  const long size = ran_.Size();
  if (size > 0) {
    auto record = ran_.ReadAt(0, RESULT_RECORD_LEN);
    header_ = ResultHeader(record ? *record : std::string());
    // A file shorter than one record cannot hold a header and is refused as damaged, without
    // looking at its fields.
    HeaderCheck check = record && record->size() == RESULT_RECORD_LEN
                            ? CheckResultHeader(header_, size, p)
                            : HeaderCheck::Damaged;
    const std::string ran_name = full_base_ + ".RAN";
    if (check == HeaderCheck::Damaged) {
      // Its record count cannot be ours: writing into it would overwrite someone's data.
      ShowParameterWarning(rt, hooks,
                           "Data file " + ran_name + " is not a result file of this program", {},
                           setting.abort_prompt);
    }
    if (check == HeaderCheck::ParameterMismatch) {
      ShowParameterWarning(
          rt, hooks, "Orientation parameters in configuration file and in data file are different",
          {{PafaLabel(setting.start_directory), {p(1), p(2), p(3), p(4)}},
           {ran_name + " :",
            {header_.Param(1), header_.Param(2), header_.Param(3), header_.Param(4)}}},
          setting.abort_prompt);
    }
    next_record_ = header_.NextRecord();
    // Record 1 is the header and next_record_ is still unwritten, so a next record of 5 means the
    // three specimens 2, 3 and 4.
    screen.PrintLine("Each of associated files contains " +
                     platform::StandardNumberText(static_cast<float>(next_record_ - 2)) +
                     " record(s)");
  } else {
    screen.PrintLine("Both associated files are empty");
    // Only the copy in memory is prepared; the file stays empty until AppendResultRecord stores
    // the first specimen.
    header_.SetParams(p(1), p(2), p(3), p(4));
    // A header read from an earlier pair may have left bytes there.
    header_.ClearUnused();
  }
  selected_ = true;
}

std::string ResultFiles::AppendResultRecord(const ResultRecord& record) {
  const std::string ran_name = full_base_ + ".RAN";
  if (!ran_.IsOpen()) return ran_name + ": not open";
  std::string error;
  if (ran_.Size() == 0) {
    next_record_ = FIRST_SPECIMEN_RECORD;
    header_.SetNextRecord(FIRST_SPECIMEN_RECORD);
    if (!ran_.Write(1, header_.Bytes(), &error)) return error;
  }
  // The header is read back from the file for each specimen, so the position comes from what was
  // really stored and not from a count in memory. This replaces header_, including changes made to
  // it since it was last written.
  auto head = ran_.ReadAt(0, RESULT_RECORD_LEN);
  if (!head || head->size() != RESULT_RECORD_LEN) return ran_name + ": header cannot be read";
  header_ = ResultHeader(*head);
  next_record_ = header_.NextRecord();
  if (!RecordCountValid(next_record_, ran_.Size())) {
    return ran_name + ": record count " + std::to_string(next_record_) + " is damaged";
  }
  // The count is a 16-bit number, and adding 1 to 32767 would not fit.
  if (next_record_ == std::numeric_limits<int16_t>::max()) return ran_name + ": file is full";
  // The specimen goes in before the count that includes it. If the header write then fails, the
  // file still holds the old count, and the next call reads that back and overwrites the uncounted
  // record.
  if (!ran_.Write(next_record_, EncodeResultRecord(record), &error)) return error;
  ++next_record_;
  header_.SetNextRecord(next_record_);
  if (!ran_.Write(1, header_.Bytes(), &error)) return error;
  return {};
}

std::string ResultFiles::ArchiveReport(const std::string& report_file, std::string_view page_end) {
  std::string error;
  auto lines = platform::ReadTextLines(report_file, &error);
  if (!lines) return error.empty() ? report_file + ": cannot be read" : error;
  // The page is put together in full first, so that it goes to the file in a single write and an
  // unreadable report adds nothing.
  std::string page;
  for (const std::string& line : *lines) page += line + "\r\n";
  page += page_end;
  if (!asc_.IsOpen()) return full_base_ + ".ASC: not open";
  if (!asc_.Write(page, &error)) return error;
  return {};
}

}  // namespace arvik
