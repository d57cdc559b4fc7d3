/*
 * Holds the constant tables that adapt the shared shell and bridge link to this program: settings
 * items, link behaviour, screen texts and the settings loader. The Manvi constructor hands the
 * shell table to its base class, and the link table travels inside it.
 */
#include "manvi/variant.h"

#include <array>

#include "manvi/settings.h"

namespace manvi {

namespace {

constexpr std::array<std::string_view, 2> MANVI_LONG_COMMANDS = {"B", "Z"};

// The array length is MANVI_ITEM_COUNT, so one entry too many fails to compile, while a missing
// one would silently leave an empty entry at the end.
constexpr std::array<arvik::SettingsItemSpec, MANVI_ITEM_COUNT> MANVI_ITEMS = {{
    {ITEM_COM_PORT, "", "serial port number (last digit: COM1 or COM2)"},
    {ITEM_ETAL, "ETAL", "nominal value of the calibration standard"},
    {ITEM_GAIN, "GAIN", "bulk gain; 1.0 = not calibrated"},
    {ITEM_HOLDER, "HOLDER", "bulk susceptibility of the empty holder"},
    {ITEM_ACT_VOL, "ACT VOL", "actual specimen volume, ccm"},
    {ITEM_NO_BRIDGE, "", "-1 = no bridge"},
    {ITEM_RANGE_SCALE, "", "range-scale constant of the bridge"},
}};

}  // namespace

// Stands above the shell table that takes it in, since objects of one source file are initialised
// in the order of their definitions. The settings file name is given in both tables and must be
// changed in both.
const bridge_link::LinkVariant MANVI_LINK_VARIANT = {
    .program_name = "MANVI",
    .settings_file_name = "MANVI.SAV",
    .status_list = arvik::BRIDGE_STATUS_LIST,
    .long_timeout_commands = MANVI_LONG_COMMANDS,
    .spin_blocks = false,
    .keep_exec_time = false,
    .greeting_command = "t",
    .greeting_reply = "** BELT DISABLE  ",
    .no_message_headline = "F A T A L   E R R O R",
    .no_message_prompt = "Press any key to abort program",
    .rs232_prompt = "Press any key to abort program ",
};

// The loader named here casts the shell to Manvi, so this table may only be used for a shell that
// is one.
const arvik::ShellVariant MANVI_VARIANT = {
    .program_name = "MANVI",
    .program_version = "4.0",
    .settings_file_name = "MANVI.SAV",
    .settings_item_count = MANVI_ITEM_COUNT,
    .item_map = MANVI_ITEMS,
    .help_file_name = "MANVI.HLP",
    .banner_title = "P R O G R A M     M A N V I",
    .banner_style = arvik::BannerStyle::DarkOnLightPause,
    .firmware_test = false,
    .main_title = "MAIN  ",
    .aux_title = "AUX   ",
    .service_title = "SERV",
    .abort_prompt = "Press any key to abort program ",
    .ask_discards_typed_ahead = false,
    .exit_style = arvik::ExitStyle::NormalPalette,
    .link = MANVI_LINK_VARIANT,
    .act_vol_item = ITEM_ACT_VOL,
    .act_vol_unit_col = 30,
    .load_settings = LoadManviSettings,
};

}  // namespace manvi
