#pragma once
// F5 " Eval " of MANVI: the shared road of specimen input, report, viewer and result files,
// with MANVI's texts and the statistics of its least-squares fit.

namespace manvi {

struct Manvi;

[[noreturn]] void RunSpecimenEvaluation(Manvi& m);

}  // namespace manvi
