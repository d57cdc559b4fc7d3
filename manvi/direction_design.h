#pragma once
// The fifteen measuring directions of a static specimen.
//
// The readings come in three groups of five. In group i (i = 1, 2, 3, with j = i mod 3 + 1) the
// field lies in the plane of specimen axes i and j:
//   positions 1 and 4: halfway between +i and -j, reading (Kii + Kjj)/2 - Kij;
//   positions 2 and 5: halfway between +i and +j, reading (Kii + Kjj)/2 + Kij;
//   position 3:        along axis i, reading Kii.
// Positions 4 and 5 repeat 1 and 2 with the specimen turned end over end, so that a badly
// centred specimen averages out. Directions are numbered d = 5 (i - 1) + position.

#include <array>

namespace manvi {

inline constexpr int DIRECTION_COUNT = 15;
inline constexpr int DIRECTIONS_PER_GROUP = 5;

// Where direction d (1-15) shows its reading on the measuring screen: five rows per column,
// three columns.
struct GridCell {
  int row;
  int col;
};
GridCell DirectionCell(int d);

// Group 1-3 and position 1-5 of direction d.
int DirectionGroup(int d);
int DirectionPosition(int d);

// The coefficients of the six tensor components (K11, K22, K33, K12, K23, K31) in the reading of
// direction d; index 0 holds K11.
std::array<float, 6> DesignRow(int d);

// The unit vector (specimen frame) along which direction d measures; positions 4 and 5 point
// opposite to 1 and 2.
std::array<float, 3> DirectionVector(int d);

}  // namespace manvi
