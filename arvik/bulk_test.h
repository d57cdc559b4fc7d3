#pragma once
// The bulk test of the service screen: series of bulk readings with their statistics, written
// to the log MMDDhhmm.Bnn and printed on request.

#include <string_view>

namespace arvik {

class Shell;

// SERV F3 " Tbulk ". `tests_to_go` is the countdown text between two tests.
void RunBulkTest(Shell& shell, std::string_view tests_to_go);

}  // namespace arvik
