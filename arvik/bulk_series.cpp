/*
 * Measures a series of named specimens and lists their corrected bulk values. MeasureBulkSeries
 * first settles the holder value, then repeats one cycle: a name is typed, "B" goes to the bridge,
 * and the reading is taken from shell.bulk, corrected with shell.settings and sent to the screen
 * and the list file. Q ends the cycle; the list is then closed and, if wanted, read back for the
 * printer. The function leaves by throwing SwitchScreen, or earlier through the Kill armed at its
 * start.
 */
#include "arvik/bulk_series.h"

#include <cctype>
#include <optional>
#include <string>

#include "arvik/aux_keys.h"
#include "arvik/bulk_list.h"
#include "arvik/dialogs.h"
#include "arvik/holder.h"
#include "arvik/screens.h"
#include "arvik/settings.h"
#include "arvik/settings_items.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "lib/number_format.h"
#include "lib/pafa_file.h"
#include "platform/files.h"
#include "platform/line_input.h"
#include "platform/outcomes.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

// Added to a foreground colour to make the text blink, as in 7 + 16 = 23.
constexpr int BLINK = 16;

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void Title(Shell& shell, const BulkSeriesVariant& variant) {
  shell.screen.PrintLine(variant.title);
  shell.screen.PrintLine(variant.dashes);
}

void ShowHolder(Shell& shell) {
  shell.screen.PrintLine("The current holder susceptibility : " +
                         lib::FormatEngineering(shell.settings.holder, 4));
}

// A new holder value from three bulk readings, saved on the operator's confirmation.
void RemeasureHolder(Shell& shell) {
  auto& screen = shell.screen;
  ClearWorkArea(shell);
  ReadItemInto(shell, ITEM_HOLDER, shell.settings.holder);
  // Kept apart because settings.holder is overwritten with the new reading further down.
  const float old_value = shell.settings.holder;
  screen.Locate(4, 14);
  screen.PrintLine("H O L D E R");
  screen.PrintLine();
  screen.PrintLine();
  screen.Tab(14);
  screen.Print("Old value : ");
  screen.Tab(26);
  screen.PrintLine(lib::FormatEngineering(old_value, 4));
  // The row under the old value, noted so that the new value lands there wherever the measurement
  // leaves the cursor.
  const int noted_row = screen.CursorRow();
  MeasureBulkTriple(shell);
  shell.settings.holder = shell.bulk.value;
  screen.Locate(noted_row, 14);
  screen.Print("New value :");
  const bool accepted = HolderBulkAccepted(shell.settings.holder);
  screen.Tab(26);
  // A value that HolderBulkAccepted refuses blinks; the operator is still asked about it, with the
  // verdict passed on.
  screen.Color(accepted ? 7 : 7 + BLINK, 0);
  screen.Print(lib::FormatEngineering(shell.settings.holder, 4));
  screen.Color(7, 0);
  screen.Locate(19, 1);
  ConfirmHolderData(shell, accepted);
}

// The list file; a file that cannot be written is reported once and the series goes on.
class ListFile {
 public:
  explicit ListFile(Shell& shell) : shell_(shell) {
    std::string error;
    if (!file_.Open(BULK_LIST_FILE, true, &error)) Fail(error);
  }
  void Write(const std::string& text) {
    // Fail closes the file, so after a failure this test turns later writes into silent no-ops and
    // the message appears once.
    if (!file_.IsOpen()) return;
    std::string error;
    if (!file_.Write(text, &error)) Fail(error);
  }
  void Close() { file_.Close(); }

 private:
  void Fail(const std::string& error) {
    file_.Close();
    shell_.rt.Beep();
    shell_.screen.Color(7 + BLINK, 0);
    shell_.screen.Print(std::string(BULK_LIST_FILE) + " cannot be written");
    shell_.screen.Color(7, 0);
    shell_.screen.PrintLine(": " + error);
  }
  Shell& shell_;
  platform::AppendFile file_;
};

// P6, the nominal specimen volume, as PAFA.SAV holds it (every MAIN entry loads it from there).
float NominalVolume() {
  lib::PafaFile file;
  // An unreadable file gives a volume of 0, and BulkSeriesValue then yields 0 as well.
  if (!file.Open(std::string(lib::PAFA_FILE_NAME), false)) return 0;
  return file.Number(6);
}

// Prints from the file on disk, so the list has to be closed before this is called. A read or
// printer failure is shown for three seconds and does not stop the caller.
void PrintList(Shell& shell) {
  auto& screen = shell.screen;
  std::string error;
  const auto lines = platform::ReadTextLines(BULK_LIST_FILE, &error);
  if (!lines) {
    shell.rt.Beep();
    screen.PrintLine(std::string(BULK_LIST_FILE) + " cannot be read: " + error);
    platform::Pause(shell.rt, 3.0);
    return;
  }
  platform::PrintJob job;
  for (const std::string& line : *lines) job.Line(line);
  job.Line("");
  job.Line("    " + shell.rt.clock().DateText());
  // The form feed ejects the page after the date line.
  job.Line("\f");
  const std::string failure = job.Finish();
  if (!failure.empty()) {
    shell.rt.Beep();
    screen.PrintLine("Printer: " + failure);
    platform::Pause(shell.rt, 3.0);
  }
}

}  // namespace

// The two function pointers stay null, so this program uses RemeasureHolder and leaves F7 alone
// during the series.
const BulkSeriesVariant ARVIK_BULK_SERIES = {
    "Measurement of bulk susceptibility only",
    "---------------------------------------",
    "Error",
};

void MeasureBulkSeries(Shell& shell, const BulkSeriesVariant& variant) {
  auto& screen = shell.screen;
  ArmAuxKill(shell);
  ClearWorkArea(shell);
  Title(shell, variant);
  ShowHolder(shell);
  screen.Print("New measurement of holder  [Y/N] ? ");
  const bool new_holder = AskYesNo(shell) == "Y";
  if (variant.measure_holder) {
    screen.PrintLine();
    if (new_holder) {
      ClearWorkArea(shell);
      variant.measure_holder(shell);
      ClearWorkArea(shell);
      screen.PrintLine("The holder susceptibility is " +
                       lib::FormatEngineering(shell.settings.holder, 4));
      screen.PrintLine();
    }
  } else {
    // After "N" nothing is measured, but the title is redrawn and the settings are loaded again
    // just the same.
    if (new_holder) RemeasureHolder(shell);
    ClearWorkArea(shell);
    Title(shell, variant);
    // A measured holder that was not saved gives way to the stored one.
    LoadSettings(shell);
    ShowHolder(shell);
    screen.PrintLine();
  }
  screen.PrintLine("Any measurement is started by <CR> ");
  screen.PrintLine("To  finish  measurements,  type  Q ");
  screen.PrintLine();
  screen.PrintLine();

  ListFile list(shell);
  const std::string header = BulkListHeader();
  list.Write(header);
  screen.Tab(23);
  screen.Print("N");
  screen.Tab(29);
  screen.Print("Specimen");
  screen.Tab(47);
  screen.PrintLine("Bulk");
  screen.PrintLine();

  const float nominal_volume = NominalVolume();
  auto& events = shell.rt.events();
  if (variant.help) events.Bind(7, [&shell, &variant] { variant.help(shell); });
  // The number advances after a failed reading too: if reading 2 fails, the list file holds
  // numbers 1 and 3.
  for (int n = 1;; ++n) {
    if (variant.help) events.SetState(7, platform::KeyState::Suspended);
    screen.Tab(21);
    screen.PrintUsing("###", n);
    screen.Tab(29);
    const std::string typed = platform::InputText(shell.rt, "", true);
    // The input has moved the cursor to the next line, so the name stands one row above it.
    const int row = screen.CursorRow() - 1;
    WriteStatusLine(shell, STATUS_REPLY_COL, std::string(17, ' '));
    const std::string name = Upper(typed);
    screen.Locate(row, 29);
    // The name is typed at column 29 and shown again in capitals two places to the right, at
    // column 31, where BulkListLine puts it in the file.
    screen.Print("  " + name);
    // A lower-case q ends the series as well, since the name is already in capitals. An empty name
    // is measured like any other.
    if (name == "Q") break;

    // Cleared first, so that the previous specimen's reading cannot pass for this one if the
    // command brings none.
    shell.bulk = BulkReading{};
    shell.link.SendCommand("B");
    const float value = BulkSeriesValue(shell.bulk.value, shell.settings.holder, nominal_volume,
                                        shell.settings.actual_volume);
    // Set after the command and before Locate, so the result row scrolls within rows 3-21 and the
    // rows below stay put.
    screen.SetViewport(3, 21);
    screen.Locate(row, 44);
    if (shell.bulk.range > 0) {
      screen.PrintLine(lib::FormatEngineering(value, 4));
      list.Write(BulkListLine(n, name, value));
    } else {
      screen.PrintLine(variant.failed_reading);
      const int current = screen.CursorRow();
      // Row 23 lies outside the 3-21 viewport, so the viewport is widened before that row is
      // blanked; the cursor then returns to the line after the failed reading.
      screen.SetViewport(3, 24);
      screen.Locate(23, 1);
      screen.Print(std::string(79, ' '));
      screen.Locate(current, 1);
    }
    // A help request made meanwhile opens now.
    if (variant.help) {
      events.SetState(7, platform::KeyState::Enabled);
      events.PollEvents();
    }
  }
  if (variant.help) events.SetState(7, platform::KeyState::Disabled);

  screen.PrintLine();
  screen.PrintLine();
  screen.Print("Output on printer [Y/N] ? ");
  const bool print = AskYesNo(shell) == "Y";
  list.Close();
  if (print) PrintList(shell);

  screen.SetViewport(3, 24);
  ClearWorkArea(shell);
  throw platform::SwitchScreen{AUX_SCREEN};
}

}  // namespace arvik
