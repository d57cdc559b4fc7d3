#pragma once
// The pair of result files of one program run: the binary <path><name>.RAN (a header record,
// then one 64-byte record per specimen) and the text <path><name>.ASC (every accepted report
// appended as a page). Selected on the first evaluation and again after "#"; a pair written
// under other orientation parameters is refused and ends the program.

#include <string>
#include <string_view>

#include "arvik/evaluation_hooks.h"
#include "arvik/result_record.h"
#include "lib/geometry.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace arvik {

// What the selection dialog needs besides the screen.
struct ResultFilesSetting {
  lib::OrientationParameters p;  // P1-P4 are compared and written
  std::string start_directory;
  std::string_view abort_prompt;
};

// Why an existing .RAN is refused: its parameters differ, or its header cannot be one of ours.
enum class HeaderCheck { Valid, ParameterMismatch, Damaged };

// The header of an existing .RAN of `file_size` bytes against P1-P4: a header whose record
// count is below 2 or points beyond the end of the file is damaged.
HeaderCheck CheckResultHeader(const ResultHeader& header, long file_size,
                              const lib::OrientationParameters& p);

// `text` cut to `width` characters for the status line: its end is kept behind "...".
std::string ClipStatusPath(std::string_view text, std::size_t width);

class ResultFiles {
 public:
  bool selected() const { return selected_; }
  // "#" typed as the specimen name: the next evaluation selects a pair again.
  void Deselect() { selected_ = false; }

  // Asks path and name, opens both files, then checks the existing header or prepares a new
  // one. Returns with both files open; ends the program (hooks.exit_program) on a refused pair.
  void Select(platform::Runtime& rt, const EvaluationHooks& hooks,
              const ResultFilesSetting& setting);

  // The .RAN holds nothing yet (a new pair before its first record).
  bool RanEmpty() const;
  // The header in memory, home of the locality block the orientation input fills.
  ResultHeader& header() { return header_; }
  int16_t next_record() const { return next_record_; }
  const std::string& full_base() const { return full_base_; }
  // The name as typed, upper-cased, without its path.
  const std::string& base_name() const { return base_name_; }

  // Writes the specimen record and the updated header. Returns an empty text, or the reason
  // why the record was not stored.
  std::string AppendResultRecord(const ResultRecord& record);
  // Appends every line of the report file with CR LF, then `page_end`. Returns an empty text
  // or the reason.
  std::string ArchiveReport(const std::string& report_file, std::string_view page_end);

 private:
  bool OpenPair(platform::Runtime& rt);

  bool selected_ = false;
  std::string path_;
  std::string base_name_;
  std::string full_base_;
  platform::RecordFile ran_;
  platform::AppendFile asc_;
  ResultHeader header_;
  int16_t next_record_ = 0;
};

}  // namespace arvik
