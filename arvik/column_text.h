#pragma once
// Text lines built field by field as the programs print into their list and log files: a field
// placed at column n is preceded by blanks; when the line already reaches past column n, the
// field goes to column n of a new line. Lines end with CR LF.

#include <string>
#include <string_view>

namespace arvik {

class ColumnText {
 public:
  // Blanks up to column `col` (1-based), or a new line and then blanks when already past it.
  ColumnText& Tab(int col);
  ColumnText& Add(std::string_view text);
  // Ends the current line with CR LF.
  ColumnText& EndLine();
  // Column where the next character goes.
  int Column() const { return static_cast<int>(text_.size() - line_start_) + 1; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t line_start_ = 0;
};

}  // namespace arvik
