#pragma once
// One run of an older program: the temperature machinery on the program's table, with the
// interface unit's link put in and the run stages installed.

#include "iface/interface_link.h"
#include "iface/variant.h"
#include "temperature/program.h"

namespace iface {

class OlderProgram {
 public:
  OlderProgram(platform::Runtime& rt, const OlderProgramVariant& variant,
               temperature::TemperatureProgram::PortOpener open_port);
  OlderProgram(const OlderProgram&) = delete;
  OlderProgram& operator=(const OlderProgram&) = delete;

  const OlderProgramVariant& variant;
  temperature::TemperatureProgram program;
  InterfaceLinkState link_state;
};

// Does not return: every way out ends the program (platform::ProgramEnd).
[[noreturn]] void RunOlderProgram(OlderProgram& older);

}  // namespace iface
