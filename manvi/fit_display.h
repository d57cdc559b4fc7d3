#pragma once
// The fit's results beside the readings grid of the measuring screen: residuals in per cent in
// the rows of their directions, the standard error, the tests and the confidence angles.

#include "manvi/direction_fit.h"
#include "manvi/tensor_statistics.h"

namespace platform {
class Screen;
}

namespace manvi {

inline constexpr int RESIDUAL_COLUMN = 49;
inline constexpr int FIT_ERROR_ROW = 17;
inline constexpr int FIT_TESTS_ROW = 18;
inline constexpr int FIT_ANGLES_ROW = 19;

void ShowFitResults(platform::Screen& screen, const DirectionFit& fit,
                    const TensorStatistics& stats);

}  // namespace manvi
