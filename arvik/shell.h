#pragma once
// One run of an anisotropy program: the platform it runs on, its variant table, the bridge
// link, the settings in memory and the state of its screens. Every screen and handler of the
// shell works on this object; nothing of it is global.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "arvik/evaluation_result.h"
#include "arvik/screens.h"
#include "arvik/variant.h"
#include "lib/anisotropy_factors.h"
#include "lib/geometry.h"
#include "lib/library_common.h"
#include "lib/pafa_file.h"
#include "link/bridge_link.h"

namespace platform {
class Runtime;
class Screen;
class SerialPort;
}  // namespace platform

namespace arvik {

// ARVIK.SAV items 2-10 as LoadSettings keeps them (items 3 and 11 live in LibraryCommon).
struct ArvikSettings {
  float etalb = 0;
  float etala = 0;
  float anisotropy_reference = 0;  // (ETALB - ETALA) / 2
  float gaina = 1;
  float delta = 0;  // radians in memory, degrees on disk
  float holder = 0;
  float holderc = 0;
  float holders = 0;
  float actual_volume = 0;
};

// The outcome of one spin block; later spin measurements overwrite it.
struct SpinResult {
  int range = 0;  // 1..4, 0 = no valid reading
  float cos1 = 0, sin1 = 0, cos2 = 0, sin2 = 0;
  float mc = 0, ms = 0;  // mean cosine and sine
  float vx = 0, vy = 0;  // variances of the means
  float err_cos = 0, err_sin = 0;
  float error = 0;
  float amplitude = 0;
  float error_percent = 0;
  bool error_percent_valid = false;  // false when the amplitude is 0
  float data_time = 0;               // seconds since midnight when the block had arrived
};

// The last bulk reading of a "** BULK" reply.
struct BulkReading {
  float value = 0;   // times BulkGain; MAIN F4 subtracts HOLDER
  float second = 0;  // the second value of the fit (drift)
  int range = 0;     // 0 = no valid reading
};

class Shell {
 public:
  using ScreenFn = std::function<void(Shell&)>;
  // Opens "COM1" or "COM2" and has the runtime watch it; the port outlives the shell. Throws
  // (platform::SerialOpenError) when the port cannot be opened.
  using PortOpener = std::function<platform::SerialPort&(const std::string& com_name)>;

  Shell(platform::Runtime& rt, const ShellVariant& variant, PortOpener open_port);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  platform::Runtime& rt;
  const ShellVariant& variant;
  platform::Screen& screen;
  lib::LibraryCommon common;
  bridge_link::BridgeLink link;

  // Screens and recoveries by number (screens.h); later screens register themselves here.
  std::map<int, ScreenFn> screens;
  std::map<int, ScreenFn> recoveries;
  // Shows a text file in the viewer; throws or returns false when it cannot be shown. Empty:
  // no viewer, the missing-file path is taken.
  std::function<bool(Shell&, const std::string& file_name)> show_text_file;

  // Start-up.
  PortOpener open_port;
  // Asked after the settings probe: false when the program runs without a bridge (no port is
  // opened). Empty: a bridge is always used.
  std::function<bool(Shell&)> uses_bridge;
  platform::SerialPort* port = nullptr;
  char port_digit = '1';
  std::string start_directory;

  // Settings in memory (LoadSettings).
  ArvikSettings settings;
  // PAFA.SAV (kept open from the start-up on) and what its two sections hold.
  lib::PafaFile pafa;
  lib::OrientationParameters orientation;
  lib::FactorSelection factors;

  // MAIN screen state.
  int current_activity = 0;  // 1-3 axis, 4 bulk, 0 none
  bool belt_enabled = true;
  int manual_range = 0;  // 0 = automatic
  bool& MeasurementDone(int index) { return measurement_done_.at(index - 1); }
  bool AllMeasured() const;

  // Readings.
  SpinResult spin;
  BulkReading bulk;
  float& SpinValue(int index) { return spin_values_.at(index - 1); }
  float SpinValue(int index) const { return spin_values_.at(index - 1); }
  const std::array<float, 12>& SpinValues() const { return spin_values_; }
  // The outputs of the last tensor evaluation, as the report printed them.
  EvaluationResult evaluation;

  // The program's exit status: 0 after Ctrl+Q, 1 after a fatal screen.
  int exit_code = 0;
  std::string exit_note;  // for standard error after the program has ended

  // The text of the last key read by AskYesNo or WaitAnyKey.
  std::string answer;

  // Closes every file the program holds open (the serial line stays until the program ends).
  void CloseAllFiles();

 private:
  std::array<bool, 4> measurement_done_{};
  std::array<float, 12> spin_values_{};
};

}  // namespace arvik
