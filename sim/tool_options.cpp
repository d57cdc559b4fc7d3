#include "sim/tool_options.h"

#include <cmath>
#include <cstdlib>

namespace sim {
namespace {

bool ParseOne(const std::string& text, double& value) {
  const auto values = ParseNumbers(text);
  if (!values || values->size() != 1) return false;
  value = values->front();
  return true;
}

}  // namespace

std::optional<ToolOptions> ParseToolOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  ToolOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument " + name;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    auto bad = [&](const std::string& what) {
      error = name + " " + value + ": " + what;
      return std::nullopt;
    };
    if (name == "--model") {
      if (value == "bxm5s")
        options.config.model = BridgeModel::Bxm5s;
      else if (value == "bxm5")
        options.config.model = BridgeModel::Bxm5;
      else
        return bad("the model is bxm5s or bxm5");
    } else if (name == "--link") {
      options.link = value;
    } else if (name == "--specimen" || name == "--holder") {
      const auto tensor = ParseTensor(value);
      if (!tensor) return bad("six values K11,K22,K33,K12,K23,K31 (SI) or one");
      (name == "--specimen" ? options.bench.specimen : options.bench.holder) = *tensor;
    } else if (name == "--standard") {
      const auto v = ParseNumbers(value);
      if (!v || v->size() > 2) return bad("MAX[,MIN] (SI)");
      options.bench.standard = {v->front(), v->back()};
    } else if (name == "--gain") {
      const auto v = ParseNumbers(value);
      if (!v || v->size() > 2 || v->front() <= 0 || v->back() <= 0)
        return bad("GAINB[,GAINA], positive");
      options.config.bulk_gain = v->front();
      options.config.spin_gain = v->back();
    } else if (name == "--phase") {
      if (!ParseOne(value, options.config.phase_deg) || std::fabs(options.config.phase_deg) > 180)
        return bad("degrees, -180 to 180");
    } else if (name == "--noise") {
      if (!ParseOne(value, options.config.noise_si) || options.config.noise_si < 0)
        return bad("SI, not negative");
    } else if (name == "--range-scale") {
      if (!ParseOne(value, options.config.range_scale_constant) ||
          options.config.range_scale_constant <= 0)
        return bad("a positive constant");
    } else if (name == "--seed") {
      char* end = nullptr;
      options.config.seed = std::strtoull(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0') return bad("a whole number");
    } else {
      error = "unknown option " + name;
      return std::nullopt;
    }
  }
  if (!options.help && options.link.empty()) {
    error = "--link PATH is needed";
    return std::nullopt;
  }
  if (options.config.model == BridgeModel::Bxm5) options.bench.LoadSpecimenDirection(3);
  return options;
}

const char* ToolUsage() {
  return "Usage: bridge-sim --model bxm5s|bxm5 --link PATH [options]\n"
         "Serves a simulated bridge on a new pseudo-terminal and links PATH to it, so that a\n"
         "program started with COM1=PATH talks to it.\n"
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
