/*
 * Appends fields to one growing string and counts columns from the remembered start of the current
 * line.
 */
#include "arvik/column_text.h"

namespace arvik {

ColumnText& ColumnText::Tab(int col) {
  if (col < 1) col = 1;
  // At column 12, Tab(9) starts a new line and puts 8 blanks on it; at column 9 it adds nothing.
  if (Column() > col) EndLine();
  text_.append(static_cast<std::size_t>(col - Column()), ' ');
  return *this;
}

ColumnText& ColumnText::Add(std::string_view text) {
  text_ += text;
  return *this;
}

ColumnText& ColumnText::EndLine() {
  text_ += "\r\n";
  line_start_ = text_.size();
  return *this;
}

}  // namespace arvik
