#include "iface/older_program.h"

#include "temperature/run_stages.h"
#include "temperature/startup.h"

namespace iface {

OlderProgram::OlderProgram(platform::Runtime& rt, const OlderProgramVariant& variant_,
                           temperature::TemperatureProgram::PortOpener open_port)
    : variant(variant_), program(rt, variant_.temperature, std::move(open_port)) {
  InstallInterfaceLink(program, variant.link, link_state);
  temperature::InstallRunStages(program);
}

void RunOlderProgram(OlderProgram& older) {
  temperature::RunTemperatureProgram(older.program);
}

}  // namespace iface
