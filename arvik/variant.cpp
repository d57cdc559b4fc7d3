/*
 * Holds the constant tables that configure the shared shell and its bridge link for this program.
 * ARVIK_VARIANT refers to the item map and the link table instead of copying them, so these must
 * live as long as it does, which their static storage ensures.
 */
#include "arvik/variant.h"

#include <array>

namespace arvik {

namespace {

// Spelled as they are sent: the control panel sends "i" in lower case and "Z" in upper case.
constexpr std::array<std::string_view, 5> ARVIK_LONG_COMMANDS = {"i", "S", "B", "A", "Z"};

// The size must change together with the rows: with fewer than 11 the array would be filled up
// with entries of item 0 and empty texts.
constexpr std::array<SettingsItemSpec, 11> ARVIK_ITEMS = {{
    {ITEM_COM_PORT, "", "serial port number (last digit: COM1 or COM2)"},
    {ITEM_ETALB, "ETALB", "bulk value of the calibration standard"},
    {ITEM_GAINB, "GAINB", "bulk gain; 1.0 = not calibrated"},
    {ITEM_ETALA, "ETALA", "second value of the standard"},
    {ITEM_GAINA, "GAINA", "spin gain"},
    {ITEM_DELTA, "DELTA", "phase shift of the spin signal, degrees"},
    {ITEM_HOLDER, "HOLDER", "bulk susceptibility of the empty holder"},
    {ITEM_HOLDERC, "HOLDERC", "holder cosine term"},
    {ITEM_HOLDERS, "HOLDERS", "holder sine term"},
    {ITEM_ACT_VOL, "ACT VOL", "actual specimen volume, ccm"},
    {ITEM_RANGE_SCALE, "", "range-scale constant of the bridge"},
}};

}  // namespace

// The literals join into one string, so the blank at the end of a piece keeps it apart from the
// next "**".
const std::string_view BRIDGE_STATUS_LIST =
    "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** BELT ENABLE "
    "** STOP ** LEVEL HALT ** LEVEL SET ** READY "
    "** END OF ZEROING ";

// The greeting reply is padded with blanks to 17 characters, the length of a reply without its CR
// LF.
const bridge_link::LinkVariant ARVIK_LINK_VARIANT = {
    .program_name = "ARVIK",
    .settings_file_name = "ARVIK.SAV",
    .status_list = BRIDGE_STATUS_LIST,
    .long_timeout_commands = ARVIK_LONG_COMMANDS,
    .spin_blocks = true,
    .keep_exec_time = true,
    .greeting_command = "e",
    .greeting_reply = "** BELT ENABLE   ",
    .no_message_headline = "F A T A L   E R R O R ",
    .no_message_prompt = "Press any key to abort program ",
    .rs232_prompt = "Press any key to abort program",
};

// The item count must agree with the size of ARVIK_ITEMS. Members not named here keep their
// defaults: volume item 10, unit column 31 and no own settings loader.
const ShellVariant ARVIK_VARIANT = {
    .program_name = "ARVIK",
    .program_version = "4.0",
    .settings_file_name = "ARVIK.SAV",
    .settings_item_count = 11,
    .item_map = ARVIK_ITEMS,
    .help_file_name = "ARVIK.HLP",
    .banner_title = "P R O G R A M   A R V I K",
    .banner_style = BannerStyle::PaletteSwapBusyWait,
    .firmware_test = true,
    .main_title = "MAIN  ",
    .aux_title = "AUX ",
    .service_title = "SERV",
    .abort_prompt = "Press any key to abort program",
    .ask_discards_typed_ahead = true,
    .exit_style = ExitStyle::ResetViewport,
    .link = ARVIK_LINK_VARIANT,
};

}  // namespace arvik
