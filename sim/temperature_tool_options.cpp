/*
 * Turns the tool's command line into a filled-in set of options, or into one line of error text. A
 * single getopt_long pass checks values as they come and stores them, so a repeated option keeps
 * its last value, and the first mistake ends the parse and drops what was collected. The attached
 * unit and the default specimen are settled after the pass, because a model decides the first and
 * the second depends on it. The usage text is a separate literal that has to be kept in step.
 */
#include "sim/temperature_tool_options.h"

#include <getopt.h>

#include <cstdlib>

#include "sim/command_words.h"
#include "sim/temperature_commands.h"

namespace sim {
namespace {

// A letter here is also the short option, so -u and --unit arrive at the same case. Long-only
// options count up from 256, above any character code, so they cannot collide with a short letter,
// ':' or '?'.
enum Option {
  UNIT = 'u',
  LINK = 'l',
  HELP = 'h',
  LOAD = 256,
  SPECIMEN,
  STANDARD,
  GAIN,
  NOISE,
  RANGE_SCALE,
  SENSOR_OFFSET,
  ROOM,
  SEED,
  MODEL,
  RANGE,
};

const option OPTIONS[] = {{"unit", required_argument, nullptr, UNIT},
                          {"link", required_argument, nullptr, LINK},
                          {"load", required_argument, nullptr, LOAD},
                          {"specimen", required_argument, nullptr, SPECIMEN},
                          {"standard", required_argument, nullptr, STANDARD},
                          {"gain", required_argument, nullptr, GAIN},
                          {"noise", required_argument, nullptr, NOISE},
                          {"range-scale", required_argument, nullptr, RANGE_SCALE},
                          {"sensor-offset", required_argument, nullptr, SENSOR_OFFSET},
                          {"room", required_argument, nullptr, ROOM},
                          {"seed", required_argument, nullptr, SEED},
                          {"model", required_argument, nullptr, MODEL},
                          {"range", required_argument, nullptr, RANGE},
                          {"help", no_argument, nullptr, HELP},
                          {nullptr, 0, nullptr, 0}};

// Messages use the long spelling even when the short one was typed: -u x is reported as --unit x.
// The name check skips the table's closing null row.
std::string OptionName(int c) {
  for (const option& o : OPTIONS)
    if (o.name && o.val == c) return std::string("--") + o.name;
  return "?";
}

}  // namespace

std::optional<TemperatureToolOptions> ParseTemperatureToolOptions(int argc, char** argv,
                                                                  std::string& error) {
  TemperatureToolOptions options;
  TemperatureDeviceConfig& config = options.config;
  bool specimen_given = false;
  optind = 0;  // restart getopt's scan (and its GNU state) for every parse
  opterr = 0;
  for (;;) {
    int index = 0;
    // The leading colon makes a missing value come back as ':' instead of '?'. With opterr at 0
    // getopt prints nothing, so both mistakes reach the caller through `error`.
    const int c = getopt_long(argc, argv, ":u:l:h", OPTIONS, &index);
    if (c == -1) break;
    const std::string value = optarg ? optarg : "";
    auto bad = [&](const std::string& what) {
      error = OptionName(c) + " " + value + ": " + what;
      return std::nullopt;
    };
    double number = 0;
    switch (c) {
      case HELP:
        options.help = true;
        break;
      case UNIT: {
        const auto unit = ParseAttachment(value);
        if (!unit) return bad("furnace, cryostat or none");
        config.bench.attached = *unit;
        break;
      }
      case LINK:
        options.link = value;
        break;
      case LOAD: {
        const auto load = ParseCoilLoad(value);
        if (!load) return bad("nothing, empty, standard or specimen");
        config.bench.load = *load;
        break;
      }
      case SPECIMEN: {
        const auto specimen = ParseSpecimen(value);
        if (!specimen) return bad("ferri or lowtemp");
        config.bench.specimen = *specimen;
        specimen_given = true;
        break;
      }
      case STANDARD:
        if (!ParseNumber(value, -1, 1, config.bench.standard_si)) return bad("SI, -1 to 1");
        break;
      case GAIN:
        if (!ParseNumber(value, 0.01, 100, config.bridge.bulk_gain)) return bad("0.01 to 100");
        break;
      case NOISE:
        if (!ParseNumber(value, 0, 1, config.bridge.noise_si)) return bad("SI, 0 to 1");
        break;
      case RANGE_SCALE:
        if (!ParseNumber(value, 1e-6, 1e6, config.bridge.range_scale_constant))
          return bad("a positive constant");
        break;
      case SENSOR_OFFSET:
        if (!ParseNumber(value, -50000, 50000, config.sensor_offset))
          return bad("raw units, -50000 to 50000");
        break;
      case ROOM:
        if (!ParseNumber(value, -20, 45, number)) return bad("degrees Celsius, -20 to 45");
        // The furnace also starts at room temperature, so --room 30 sets all three fields to 30.
        config.furnace.room_c = config.furnace.start_c = config.cryostat.room_c = number;
        break;
      case SEED: {
        char* end = nullptr;
        config.bridge.seed = std::strtoull(value.c_str(), &end, 10);
        // An empty value leaves `end` on the terminator and would pass as 0, hence the separate
        // test; 12x stops at the x and is refused.
        if (value.empty() || *end != '\0') return bad("a whole number");
        break;
      }
      case MODEL:
        options.interface_model = FindInterfaceVariant(value);
        // A null model stands for the BXM-5, so bxm5 is accepted even when the lookup finds
        // nothing; another unknown name is an error.
        if (!options.interface_model && value != "bxm5")
          return bad(
              "bxm5, bxm4-tq5-cryostat, bxm4-tq4-cryostat, bxm4-tq4-furnace or "
              "bxm4-tq5-furnace");
        break;
      case RANGE:
        // The message and the usage text spell out 11, so they have to change together with
        // RANGE_POSITIONS.
        if (!ParseInt(value, 1, RANGE_POSITIONS, options.range_position)) return bad("1 to 11");
        break;
      case ':':
        // A value can be missing only when the option is the last word, so argv[optind - 1] is
        // that option.
        error = std::string(argv[optind - 1]) + " needs a value";
        return std::nullopt;
      default:
        error = "unknown option " + std::string(argv[optind - 1]);
        return std::nullopt;
    }
  }
  if (optind < argc) {
    error = "unexpected argument " + std::string(argv[optind]);
    return std::nullopt;
  }
  // --help lifts the need for a link, but a bad option on the same line is still an error. An
  // empty --link value counts as missing.
  if (!options.help && options.link.empty()) {
    error = "--link PATH is needed";
    return std::nullopt;
  }
  // Done after the loop so that the model overrides --unit in either order: a cryostat model with
  // --unit furnace still ends with the cryostat attached.
  if (const InterfaceVariant* v = options.interface_model)
    config.bench.attached =
        v->vessel == HeatedVessel::Cryostat ? Attachment::Cryostat : Attachment::Furnace;
  // Needs the final attachment, so it follows the model's choice. An explicit --specimen ferri
  // stays even with a cryostat.
  if (!specimen_given && config.bench.attached == Attachment::Cryostat)
    config.bench.specimen = LowTemperatureSpecimen();
  return options;
}

const char* TemperatureToolUsage() {
  return "Usage: temperature-sim --link PATH [options]\n"
         "Serves the BXM-5 bridge with the TQ-5 temperature unit (or, with --model, the BXM-4\n"
         "with its interface unit) on a new pseudo-terminal and links PATH to it, so that a\n"
         "temperature program started with COM1=PATH talks to it.\n"
         "\n"
         "  --model M                 bxm5 (the default), or the older bridge BXM-4 behind its\n"
         "                            interface unit at 300 baud 7E1:\n"
         "                              bxm4-tq5-cryostat  with the TQ-5 and the cryostat\n"
         "                              bxm4-tq4-cryostat  with the TQ-4 and the cryostat\n"
         "                              bxm4-tq4-furnace   with the TQ-4 and the furnace\n"
         "                              bxm4-tq5-furnace   with the TQ-5 and the furnace\n"
         "                            (the model decides furnace or cryostat)\n"
         "  --range N                 the older bridge's range selector, 1-11 (7)\n"
         "  -u, --unit furnace|cryostat|none   what hangs on the unit at the start (furnace)\n"
         "  -l, --link PATH           the symlink to create (an existing symlink is replaced)\n"
         "  --load nothing|empty|standard|specimen   what is in the coil (specimen)\n"
         "  --specimen ferri|lowtemp  the specimen (ferri; lowtemp with a cryostat)\n"
         "  --standard SI             the calibration standard's susceptibility (2.0E-03)\n"
         "  --gain G                  the bulk gain a calibration will find (1.04)\n"
         "  --noise SI                sample noise from the coil\n"
         "  --range-scale C           the range-scale constant of the laboratory's settings\n"
         "  --sensor-offset N         added to the raw temperature reading\n"
         "  --room DEG                room temperature, degrees Celsius (22)\n"
         "  --seed N                  seed of the noise\n"
         "  -h, --help                this text\n";
}

}  // namespace sim
