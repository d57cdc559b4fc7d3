#pragma once
// The differences between the programs that share the anisotropy shell (start-up, screens,
// dispatcher, dialog helpers, link use), as one const table per program. The shell's code
// reads these tables; it never asks which program it is.

#include <span>
#include <string_view>

#include "link/link_variant.h"

namespace arvik {

class Shell;

// One item of a settings file's item map: its record number and the label written beside
// its value ("" for items the program only reads).
struct SettingsItemSpec {
  int item;
  std::string_view label;
  std::string_view meaning;
};

enum class BannerStyle {
  PaletteSwapBusyWait,  // palette entries 0 and 7 swapped; 2 s that no key shortens
  DarkOnLightPause,     // colour 0 on 7; a 2 s pause that a key ends
};

enum class ExitStyle {
  ResetViewport,  // labels " ", text viewport rows 1-25, colour 7 on 0
  NormalPalette,  // normal palette, labels empty; viewport and colours kept
};

struct ShellVariant {
  std::string_view program_name;     // "ARVIK"
  std::string_view program_version;  // "4.0"
  std::string_view settings_file_name;
  int settings_item_count;
  std::span<const SettingsItemSpec> item_map;
  std::string_view help_file_name;

  std::string_view banner_title;  // row 10, column 27
  BannerStyle banner_style;
  bool firmware_test;  // "XV" after the greeting

  std::string_view main_title;  // status line, column 31
  std::string_view aux_title;
  std::string_view service_title;

  std::string_view abort_prompt;  // last line of AbortProgram
  bool ask_discards_typed_ahead;  // AskYesNo drops keys typed before the question
  ExitStyle exit_style;

  const bridge_link::LinkVariant& link;

  // MAIN F6 "ActVol": the settings item of the actual volume and the column of its "ccm".
  int act_vol_item = 10;
  int act_vol_unit_col = 31;
  // The program's own LoadSettings, for an item map other than ARVIK's (nullptr: ARVIK's).
  void (*load_settings)(Shell&) = nullptr;
};

extern const ShellVariant ARVIK_VARIANT;
extern const bridge_link::LinkVariant ARVIK_LINK_VARIANT;
// The acknowledgement texts of the newer bridge, joined.
extern const std::string_view BRIDGE_STATUS_LIST;

// ARVIK.SAV items.
inline constexpr int ITEM_COM_PORT = 1;
inline constexpr int ITEM_ETALB = 2;
inline constexpr int ITEM_GAINB = 3;
inline constexpr int ITEM_ETALA = 4;
inline constexpr int ITEM_GAINA = 5;
inline constexpr int ITEM_DELTA = 6;
inline constexpr int ITEM_HOLDER = 7;
inline constexpr int ITEM_HOLDERC = 8;
inline constexpr int ITEM_HOLDERS = 9;
inline constexpr int ITEM_ACT_VOL = 10;
inline constexpr int ITEM_RANGE_SCALE = 11;

}  // namespace arvik
