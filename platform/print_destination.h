#pragma once
// Where a print job goes and how it gets there; PrintJob (printer.h) uses these, tests call
// them directly with their own settings.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How long a print command may take to accept the job and end.
inline constexpr double PRINT_DEADLINE_S = 5.0;
inline constexpr const char* PRINT_FALLBACK_FILE = "LPT1.PRN";

struct PrintDestination {
  enum class Kind { File, Command };
  Kind kind = Kind::File;
  std::string path;               // File: appended to
  std::vector<std::string> argv;  // Command: program and arguments, run without a shell
  // "LPT1.PRN", "|lp -d lab": how messages name it.
  std::string Describe() const;
};

// From the value of LPT1 (nullptr or empty: not set) and of PATH: a file path, "|command args",
// else `lp` when PATH holds it, else LPT1.PRN in the current directory.
PrintDestination ChoosePrintDestination(const char* lpt1, const char* path_env);

// Sends the bytes. Returns an empty text on success, else a message beginning "printer " that
// names the destination and the reason. A command that has not taken the job and ended within
// `deadline_s` is killed and reported.
std::string SendPrintJob(const PrintDestination& destination, std::string_view data,
                         double deadline_s = PRINT_DEADLINE_S);

}  // namespace platform
