#pragma once
// The matrix toolkit in one include: types, products and frame changes, eigen-decomposition.

#include "lib/eigen.h"
#include "lib/matrix_ops.h"
#include "lib/matrix_types.h"
