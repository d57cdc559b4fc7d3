#pragma once
// One run of a temperature program: the platform it runs on, its variant table, the command
// layer, the settings in memory and the run state that the stages share. Every stage and
// handler works on this object; nothing of it is global.

#include <cstdint>
#include <functional>
#include <string>

#include "lib/library_common.h"
#include "link/temperature_link.h"
#include "temperature/curve_state.h"
#include "temperature/run_state.h"
#include "temperature/settings.h"
#include "temperature/variant.h"

namespace platform {
class Runtime;
class Screen;
class SerialPort;
}  // namespace platform

namespace temperature {

// WaitState of the cryostat programs.
inline constexpr int16_t STATE_START_OFFERED = 0;
inline constexpr int16_t STATE_COOLING = 1;
inline constexpr int16_t STATE_MEASURING = 2;
// HeatPhase of the furnace programs.
inline constexpr int16_t PHASE_HEATING = 0;
inline constexpr int16_t PHASE_COOLING = 1;
inline constexpr int16_t PHASE_LINGER = 2;

// platform::Abandon's recovery after "E8 BAD COOLING": the main flow goes on in
// HandleBadCooling.
inline constexpr int BAD_COOLING_RECOVERY = 1;

// The bulk reading left by the last "** BULK" exchange.
struct BulkResult {
  float value = 0;  // SI, times BulkGain
  float drift = 0;
  float std_error = 0;
  int range = 0;  // 0 = no valid reading
};

// The reading of one measuring pass.
struct RunReading {
  float susceptibility = 0;  // SI
  bool store = true;         // stored and plotted as the pass's point
  bool write = true;         // its curve line written
};

// The stages after the cooling test, entered in this order by the main flow. A stage that is
// not there ends the program through ExitProgram.
struct LaterStages {
  std::function<void()> parameter_menu;     // the full page; returns after F5
  std::function<void()> load_curve_fonts;   // ends the program when none are found
  std::function<void()> set_up_curve_file;  // the dialog, the curve screen, the runs; never returns
};

class TemperatureProgram {
 public:
  // Opens "COM1" or "COM2" with the program's line settings and has the runtime watch it; the
  // port outlives the program. Throws (platform::SerialOpenError) when it cannot be opened.
  using PortOpener = std::function<platform::SerialPort&(const std::string& com_name,
                                                         const platform::LineSettings& line)>;

  TemperatureProgram(platform::Runtime& rt, const TemperatureVariant& variant,
                     PortOpener open_port);
  TemperatureProgram(const TemperatureProgram&) = delete;
  TemperatureProgram& operator=(const TemperatureProgram&) = delete;

  platform::Runtime& rt;
  const TemperatureVariant& variant;
  platform::Screen& screen;
  lib::LibraryCommon common;
  TemperatureSettings settings;
  bridge_link::TemperatureLink link;
  LaterStages stages;

  // Start-up.
  PortOpener open_port;
  platform::SerialPort* port = nullptr;
  char port_digit = '1';

  // Instrument initialisation and cooling test.
  float cooling_ok_count = 0;
  float cooling_bad_count = 0;
  int zeroing_row = 0;

  // Run state.
  float current_temperature = 0;
  float point_count = 0;
  int16_t run_active = 0;
  int16_t redraw_request = 0;
  int16_t wait_state = 0;
  int16_t heat_phase = PHASE_HEATING;
  float y_axis_min = 0;
  float y_axis_max = 0;
  float axis_top_si = 0;
  float last_plotted_temperature = 0;
  int16_t rate_change_temperature = 0;
  float rate_change_passed = 0;
  BulkResult bulk;
  // The measuring cycle between its passes.
  RunState run;

  // Colours of the graph area of the curve screen.
  int graph_fill_colour = 8;
  int graph_border_colour = 15;
  // Output directory of the curve-file dialog.
  std::string curve_path;
  // The curve file, the fonts and the graph of the run.
  CurveState curve;

  // The reading of a measuring pass in place of the bridge's bulk reading; the curve screen's
  // last step when it has been built (the older bridge's programs).
  std::function<RunReading()> read_run_reading;
  std::function<void()> curve_screen_built;

  // The program's files besides the run log (the curve file of later stages).
  std::function<void()> close_files;

  // The program's exit status: 0 after Ctrl+Q and F10, 1 after a failure screen.
  int exit_code = 0;

  // Failure texts in colour 13 when ColourFlag is non-zero, else 15.
  int FailureColour() const { return settings.colour_flag != 0 ? 13 : 15; }
};

}  // namespace temperature
