/*
 * Turns the tool's argument list into a ToolOptions, or into one line of text about the first
 * mistake found. The arguments are copied into an argv for getopt_long, each option is checked and
 * stored as it is met, and the conditions that span several options are tested after the scan.
 * getopt_long keeps its position in global variables, so two parses must not run at the same time.
 * A failed parse returns nullopt, so half-filled options do not reach the caller.
 */
#include "sim/tool_options.h"

#include <getopt.h>

#include <cmath>
#include <cstdlib>

namespace sim {
namespace {

// Accepts exactly one number, so a list such as "1,2" is refused. value is left alone on failure;
// its range is for the caller to check.
bool ParseOne(const std::string& text, double& value) {
  const auto values = ParseNumbers(text);
  if (!values || values->size() != 1) return false;
  value = values->front();
  return true;
}

}  // namespace

std::optional<ToolOptions> ParseToolOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  // The ids start at 1000, above the character codes, so that a long option cannot be mistaken for
  // a short one such as 'h'. A new option needs an entry here, in LONG_OPTIONS, in the switch and
  // in ToolUsage.
  enum Id { MODEL = 1000, LINK, SPECIMEN, HOLDER, STANDARD, GAIN, PHASE, NOISE, RANGE_SCALE, SEED };
  static const option LONG_OPTIONS[] = {
      {"model", required_argument, nullptr, MODEL},
      {"link", required_argument, nullptr, LINK},
      {"specimen", required_argument, nullptr, SPECIMEN},
      {"holder", required_argument, nullptr, HOLDER},
      {"standard", required_argument, nullptr, STANDARD},
      {"gain", required_argument, nullptr, GAIN},
      {"phase", required_argument, nullptr, PHASE},
      {"noise", required_argument, nullptr, NOISE},
      {"range-scale", required_argument, nullptr, RANGE_SCALE},
      {"seed", required_argument, nullptr, SEED},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  // The name is looked up from the id because getopt_long also takes unambiguous abbreviations: a
  // mistake in --spec is reported under --specimen.
  auto name_of = [](int id) {
    for (const option& o : LONG_OPTIONS)
      if (o.name && o.val == id) return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(id);
  };

  // getopt_long wants a writable argv of its own, with the program name in front.
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back("bridge-sim");
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of storage, so storage must be complete before this loop and must
  // not grow after it.
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  ToolOptions options;
  optind = 0;  // a fresh scan on every call
  opterr = 0;  // mistakes are reported here
  for (;;) {
    // The + ends the scan at the first argument that is not an option, and the : makes a missing
    // value come back as ':' instead of '?'.
    const int id = getopt_long(argc, argv.data(), "+:h", LONG_OPTIONS, nullptr);
    if (id == -1) break;
    if (id == '?') {
      // optopt holds the letter of an unknown short option and is 0 for an unknown long one. The
      // long one is taken from the argument just passed and cut at the '=', so --foo=3 is reported
      // as --foo.
      const std::string given = optind >= 1 && optind <= argc ? storage[optind - 1] : "?";
      error = "unknown option " + (optopt && optopt < MODEL
                                       ? std::string("-") + static_cast<char>(optopt)
                                       : given.substr(0, given.find('=')));
      return std::nullopt;
    }
    if (id == ':') {
      error = name_of(optopt) + " needs a value";
      return std::nullopt;
    }
    // The scan goes on after --help, so a mistake further along is still reported.
    if (id == 'h') {
      options.help = true;
      continue;
    }
    const std::string name = name_of(id);
    const std::string value = optarg ? optarg : "";
    auto bad = [&](const std::string& what) {
      error = name + " " + value + ": " + what;
      return std::nullopt;
    };
    switch (id) {
      case MODEL:
        if (value == "bxm5s")
          options.config.model = BridgeModel::Bxm5s;
        else if (value == "bxm5")
          options.config.model = BridgeModel::Bxm5;
        else
          return bad("the model is bxm5s or bxm5");
        break;
      case LINK:
        options.link = value;
        break;
      case SPECIMEN:
      case HOLDER: {
        const auto tensor = ParseTensor(value);
        if (!tensor) return bad("six values K11,K22,K33,K12,K23,K31 (SI) or one");
        (id == SPECIMEN ? options.bench.specimen : options.bench.holder) = *tensor;
        break;
      }
      case STANDARD: {
        const auto v = ParseNumbers(value);
        if (!v || v->size() > 2) return bad("MAX[,MIN] (SI)");
        // With a single value front and back are the same element, so MIN equals MAX.
        options.bench.standard = {v->front(), v->back()};
        break;
      }
      case GAIN: {
        const auto v = ParseNumbers(value);
        if (!v || v->size() > 2 || v->front() <= 0 || v->back() <= 0)
          return bad("GAINB[,GAINA], positive");
        // --gain 1.1 sets both gains to 1.1, while --gain 1.1,0.9 gives 1.1 for bulk and 0.9 for
        // spin.
        options.config.bulk_gain = v->front();
        options.config.spin_gain = v->back();
        break;
      }
      case PHASE:
        if (!ParseOne(value, options.config.phase_deg) || std::fabs(options.config.phase_deg) > 180)
          return bad("degrees, -180 to 180");
        break;
      case NOISE:
        if (!ParseOne(value, options.config.noise_si) || options.config.noise_si < 0)
          return bad("SI, not negative");
        break;
      case RANGE_SCALE:
        if (!ParseOne(value, options.config.range_scale_constant) ||
            options.config.range_scale_constant <= 0)
          return bad("a positive constant");
        break;
      case SEED: {
        char* end = nullptr;
        options.config.seed = std::strtoull(value.c_str(), &end, 10);
        // end shows how far the digits went: still at the start means there were none, and short
        // of the terminator means something follows them, as in 12x. strtoull would turn -1 into
        // the largest value instead of refusing it.
        if (end == value.c_str() || *end != '\0' || value[0] == '-') return bad("a whole number");
        break;
      }
    }
  }
  // Arguments from the first non-option on, or after a --, were not scanned. None are expected, so
  // the first one is reported.
  if (optind < argc) {
    error = "unexpected argument " + storage[optind];
    return std::nullopt;
  }
  if (!options.help && options.link.empty()) {
    error = "--link PATH is needed";
    return std::nullopt;
  }
  // Done after the scan, when the model is final and a --specimen has been stored, whatever the
  // order of the options.
  if (options.config.model == BridgeModel::Bxm5) options.bench.LoadSpecimenDirection(3);
  return options;
}

const char* ToolUsage() {
  return "Usage: bridge-sim [--model bxm5s|bxm5] --link PATH [options]\n"
         "Serves a simulated bridge on a new pseudo-terminal and links PATH to it, so that a\n"
         "program started with COM1=PATH talks to it. Every option may also be written\n"
         "--option=VALUE.\n"
         "\n"
         "  --model bxm5s|bxm5        with spinner and belt (default), or bulk only\n"
         "  --link PATH               the symlink to create (an existing symlink is replaced)\n"
         "  --specimen K11,K22,K33,K12,K23,K31   the specimen's tensor, SI (one value: isotropic)\n"
         "  --holder K11,...,K31      the empty holder's tensor, SI (one value: isotropic)\n"
         "  --standard MAX[,MIN]      the calibration standard's values, SI\n"
         "  --gain GAINB[,GAINA]      the bulk and spin gains a calibration will find\n"
         "  --phase DEG               the phase correction a calibration will find\n"
         "  --noise SI                sample noise from the coil\n"
         "  --range-scale C           the range-scale constant of the laboratory's settings\n"
         "  --seed N                  seed of the noise\n"
         "  --help                    this text\n";
}

}  // namespace sim
