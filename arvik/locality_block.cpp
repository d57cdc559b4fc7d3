/*
 * Keeps the block as one flat byte array and reaches each field by offset and width; the parameter
 * texts take the same path as the named fields.
 */
#include "arvik/locality_block.h"

#include <algorithm>

namespace arvik {

LocalityBlock::LocalityBlock(std::string_view bytes) {
  // Zeroed first, so input shorter than 58 bytes leaves the rest as fields never filled; longer
  // input is cut.
  bytes_.fill('\0');
  std::copy_n(bytes.begin(), std::min(bytes.size(), LOCALITY_BLOCK_LEN), bytes_.begin());
}

void LocalityBlock::SetField(LocalityField field, std::string_view text) {
  for (std::size_t i = 0; i < field.width; ++i) {
    bytes_[field.offset + i] = i < text.size() ? text[i] : ' ';
  }
}

std::string LocalityBlock::Field(LocalityField field) const {
  return std::string(bytes_.begin() + static_cast<long>(field.offset),
                     bytes_.begin() + static_cast<long>(field.offset + field.width));
}

// Counts from 1: P1 starts at byte 46 and P4 at 55, ending exactly at the block's 58 bytes.
void LocalityBlock::SetParamText(int i, std::string_view text) {
  SetField({LOCALITY_PARAMS_OFFSET + static_cast<std::size_t>(i - 1) * LOCALITY_PARAM_WIDTH,
            LOCALITY_PARAM_WIDTH},
           text);
}

std::string LocalityBlock::ParamText(int i) const {
  return Field({LOCALITY_PARAMS_OFFSET + static_cast<std::size_t>(i - 1) * LOCALITY_PARAM_WIDTH,
                LOCALITY_PARAM_WIDTH});
}

void LocalityBlock::CopyLocalityFrom(const LocalityBlock& other) {
  std::copy_n(other.bytes_.begin(), LOCALITY_TEXT_LEN, bytes_.begin());
}

}  // namespace arvik
