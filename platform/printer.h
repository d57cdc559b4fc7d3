#pragma once
// LPT1: a print job per report, lines and form feeds. The environment variable LPT1 chooses the
// destination: a file path (appended), or "|command args" (the job is piped to that command's
// standard input, run without a shell). Without it the job goes to `lp` when it is installed,
// else to the file LPT1.PRN in the current directory.

#include <string>
#include <string_view>

namespace platform {

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void Line(std::string_view text);  // text and CR LF
  void Text(std::string_view text);  // text as it stands
  void FormFeed();
  // Sends the job. Returns an empty text on success, else a message naming the destination and
  // the reason. Never blocks for long: a command that does not take the job is given up.
  std::string Finish();

 private:
  std::string data_;
  bool finished_ = false;
};

}  // namespace platform
