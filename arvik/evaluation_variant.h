#pragma once
// What differs between the two programs in the evaluation road (specimen input, report, viewer,
// result files, printing). The road's code reads this table and never asks which program runs.

#include <array>
#include <string_view>

namespace arvik {

struct EvaluationVariant {
  std::string_view program_name;     // report head: "Program " + name + " ver."
  std::string_view program_version;  // "4.0"
  std::string_view report_file;      // in the current directory
  std::string_view help_file;
  int standard_column;  // "Standard" and "err. [%]" of the results head
  std::string_view standard_error_mask;
  std::array<std::string_view, 3> confidence_heads;
  // The "+-" line carries the second row of confidence angles.
  bool second_angle_row;
  // Written after each report in the text result file.
  std::string_view archive_page_end;
  // F7 is disabled after the viewer (else before it).
  bool help_disabled_after_viewer;
  // While printing: all keys disabled and the label row hidden (else the keys are cleared and
  // the label row stays shown).
  bool print_hides_labels;
  std::string_view abort_prompt;
};

inline constexpr EvaluationVariant ARVIK_EVALUATION{
    .program_name = "ARVIK",
    .program_version = "4.0",
    .report_file = "ARVIK.TMP",
    .help_file = "ARVIK.HLP",
    .standard_column = 27,
    .standard_error_mask = "######.###",
    .confidence_heads = {"Ax1", "Ax2", "Ax3"},
    .second_angle_row = true,
    .archive_page_end = "\f",
    .help_disabled_after_viewer = false,
    .print_hides_labels = false,
    .abort_prompt = "Press any key to abort program",
};

inline constexpr EvaluationVariant MANVI_EVALUATION{
    .program_name = "MANVI",
    .program_version = "4.0",
    .report_file = "MANVI.TMP",
    .help_file = "MANVI.HLP",
    .standard_column = 28,
    .standard_error_mask = "#######.##",
    .confidence_heads = {"E12", "E23", "E13"},
    .second_angle_row = false,
    .archive_page_end = "\f\r\n",
    .help_disabled_after_viewer = true,
    .print_hides_labels = true,
    .abort_prompt = "Press any key to abort program",
};

}  // namespace arvik
