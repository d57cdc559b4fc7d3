/*
 * Draws the text and graphics screens on a curses terminal and turns its input into keys.
 * Constructing a Terminal switches the terminal to raw, non-blocking input and arms handlers that
 * give it back if a fatal signal ends the program; the destructor undoes both. Both renderers
 * return early when the version they last drew is unchanged, and otherwise go through Measure,
 * which replaces the picture with a notice while the window is too small. NextKey is where a
 * window resize is noticed, and the flag it sets makes the next render start from an erased
 * window.
 */
#include "platform/terminal.h"

// ncursesw: wide characters need the X/Open interface.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_cells.h"
#include "platform/terminal_keys.h"

namespace platform {
namespace {

// How long curses waits after an ESC byte to tell the Escape key from the start of a function
// key's sequence.
constexpr int ESC_DELAY_MS = 50;
// PC colour number -> curses colour (the PC counts blue, green, cyan, red; curses red first).
constexpr std::array<short, 8> CURSES_COLOUR = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// What a fatal-signal handler needs to give the terminal back; filled before it is armed.
constexpr int FATAL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr int FATAL_COUNT = sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0];
// A signal handler gets no object, so its data lives in globals.
termios g_saved_termios;
char g_restore_text[512];
std::size_t g_restore_len = 0;
volatile sig_atomic_t g_terminal_active = 0;
struct sigaction g_old_actions[FATAL_COUNT];

// Uses only write, tcsetattr and raise, which are allowed in a signal handler; curses calls are
// not. Clearing the flag first keeps a second fatal signal from restoring again.
void RestoreFromSignal(int sig) {
  if (g_terminal_active) {
    g_terminal_active = 0;
    ssize_t ignored = ::write(STDOUT_FILENO, g_restore_text, g_restore_len);
    (void)ignored;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  }
  // The handler was armed once (SA_RESETHAND): the signal now takes its default course.
  ::raise(sig);
}

void AppendCapability(const char* name) {
  char* text = ::tigetstr(const_cast<char*>(name));
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability; both are skipped.
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  std::size_t n = std::strlen(text);
  // A capability that does not fit is left out whole, so no partial escape sequence is ever
  // written.
  if (g_restore_len + n >= sizeof g_restore_text) return;
  std::memcpy(g_restore_text + g_restore_len, text, n);
  g_restore_len += n;
}

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// What a cell was last drawn as. The colours are kept after the palette lookup, so a palette
// change redraws cells whose character and attribute stayed the same. A cell with valid false
// equals no newly built one and is drawn again.
struct Drawn {
  uint8_t ch = 0;
  uint8_t attr = 0;
  uint8_t fg = 0;
  uint8_t bg = 0;
  bool valid = false;
  bool operator==(const Drawn&) const = default;
};

}  // namespace

std::string TerminalTooSmallText(int width, int height) {
  return "terminal is " + std::to_string(width) + "x" + std::to_string(height) +
         "; these programs need at least 80 x 25 - enlarge the window";
}

struct Terminal::Impl {
  SCREEN* term = nullptr;
  int fg_count = 0;  // 16: bright colours of their own; 8: bright as bold; 0: no colour
  int bg_count = 0;
  std::array<Drawn, SCREEN_ROWS * SCREEN_COLS> frame{};
  std::deque<Key> keys;
  bool too_small = false;
  bool resized = true;
  uint64_t version = 0;
  int cursor_state = -1;
  uint64_t graphics_version = ~0ull;
  bool graphics_shown = false;  // the cells hold graphics: text mode draws everything anew

  // Picks the richest set for which the terminal has enough pairs: 16 x 16 = 256, 16 x 8 = 128 or
  // 8 x 8 = 64. If none fits, both counts stay 0 and DrawGlyph works without colour.
  void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
      fg_count = 16;
      bg_count = 16;
    } else if (COLORS >= 16 && COLOR_PAIRS >= 128) {
      fg_count = 16;
      bg_count = 8;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      fg_count = 8;
      bg_count = 8;
    } else {
      return;
    }
    // Pair 0 is black on black, the colours of cells no page covers.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    for (int bg = 0; bg < bg_count; ++bg) {
      for (int fg = 0; fg < fg_count; ++fg) {
        // DrawGlyph computes the same number, so the two must change together. With 16
        // foregrounds, 7 on 1 is pair 23; with 8 it is pair 15.
        int pair = bg * fg_count + fg;
        if (pair == 0) continue;
        // The low three bits are translated and bit 3 adds 8 for the bright half: PC colour 9
        // becomes curses blue, 4, plus 8, which is 12.
        short f = static_cast<short>(CURSES_COLOUR[fg & 7] + (fg & 8));
        short b = static_cast<short>(CURSES_COLOUR[bg & 7] + (bg & 8));
        init_pair(static_cast<short>(pair), f, b);
      }
    }
  }

  void Draw(int row, int col, const Drawn& d) {
    DrawGlyph(row, col, Cp437ToUnicode(d.ch), d.fg, d.bg, (d.attr & 0x80) != 0);
  }

  void DrawGlyph(int row, int col, char32_t glyph, int fg, int bg, bool blink) {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (fg_count == 0) {
      // Without colour, any background but black shows as reverse video, which keeps highlighted
      // text visible.
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
    } else {
      // With 8 foregrounds, colour 14 on background 1 becomes bold colour 6, pair 1 * 8 + 6 = 14.
      // A background that is too high just loses its bright bit.
      if (fg >= fg_count) {
        attrs |= A_BOLD;
        fg &= 7;
      }
      if (bg >= bg_count) bg &= 7;
      pair = static_cast<short>(bg * fg_count + fg);
    }
    if (blink) attrs |= A_BLINK;
    wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
    cchar_t cell;
    setcchar(&cell, text, attrs, pair, nullptr);
    // The last cell of the window reports an error (no room to advance) but is drawn.
    mvadd_wch(row - 1, col - 1, &cell);
  }

  // The terminal's size; false below 80 x 25, with the too-small text shown once.
  bool Measure(int& width, int& height) {
    getmaxyx(stdscr, height, width);
    if (height < SCREEN_ROWS || width < SCREEN_COLS) {
      if (!too_small) {
        too_small = true;
        ShowTooSmall(width, height);
      }
      return false;
    }
    // The window has grown back: the notice is wiped before the caller draws over it.
    if (too_small) {
      too_small = false;
      erase();
    }
    return true;
  }

  void ShowTooSmall(int width, int height) {
    erase();
    std::string text = TerminalTooSmallText(width, height);
    // The text is cut into pieces of the window's width; at least 1, or the loop below would not
    // advance.
    int w = width > 0 ? width : 1;
    attr_t attrs = fg_count ? COLOR_PAIR(7) : A_NORMAL;
    attrset(attrs);
    for (std::size_t i = 0, row = 0; i < text.size() && static_cast<int>(row) < height;
         i += w, ++row) {
      mvaddnstr(static_cast<int>(row), 0, text.c_str() + i, w);
    }
    attrset(A_NORMAL);
    curs_set(0);
    // Recorded so that the next render sees the cursor is hidden and turns it on again if wanted.
    cursor_state = 0;
    refresh();
  }
};

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("no terminal: standard input and output must be a terminal");
  }
  // Wide characters need a UTF-8 character type; numbers keep the "C" form.
  std::setlocale(LC_CTYPE, "");
  if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  ::tcgetattr(STDIN_FILENO, &g_saved_termios);

  // newterm returns null on failure, where initscr would end the program, so the caller gets an
  // exception. The terminal modes are saved above because this call changes them.
  impl_->term = newterm(nullptr, stdout, stdin);
  if (impl_->term == nullptr) {
    const char* name = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") +
                             (name ? name : "unset") + ")");
  }
  set_term(impl_->term);
  raw();  // no flow control and no signal keys: Ctrl+Q, Ctrl+S and Ctrl+C reach the program
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Makes wget_wch return ERR when no input waits, which ends the reading loop in NextKey.
  nodelay(stdscr, TRUE);
  set_escdelay(ESC_DELAY_MS);
  leaveok(stdscr, FALSE);
  impl_->SetUpColours();
  curs_set(0);
  impl_->cursor_state = 0;

  // Looked up now because a handler cannot query terminfo, and after newterm, which loads it. The
  // four reset the attributes, show the cursor, end keypad mode and leave the alternate screen.
  g_restore_len = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(cap);
  const char crlf[] = "\r\n";
  if (g_restore_len + 2 < sizeof g_restore_text) {
    std::memcpy(g_restore_text + g_restore_len, crlf, 2);
    g_restore_len += 2;
  }
  struct sigaction action {};
  action.sa_handler = RestoreFromSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  // Set once the restore text is complete and before the first handler is armed.
  g_terminal_active = 1;
  for (int i = 0; i < FATAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &action, &g_old_actions[i]);
}

Terminal::~Terminal() {
  // Cleared before the old handlers return, so a signal arriving from here on does not write the
  // restore text on top of endwin's work.
  g_terminal_active = 0;
  for (int i = 0; i < FATAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &g_old_actions[i], nullptr);
  curs_set(1);
  endwin();
  delscreen(impl_->term);
}

std::optional<Key> Terminal::NextKey() {
  // Reads everything waiting in one go, since a key may arrive as several codes that the decoder
  // must see together. More is read only when the decoded keys have run out.
  if (impl_->keys.empty()) {
    std::vector<TerminalInput> input;
    wint_t ch = 0;
    int r;
    while ((r = wget_wch(stdscr, &ch)) != ERR) {
      if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
        impl_->resized = true;
        continue;
      }
      // The flag tells a curses key code from a character, as the two number ranges overlap.
      input.push_back({r == KEY_CODE_YES, static_cast<int>(ch), NowSeconds()});
    }
    for (const Key& k : DecodeTerminalInput(input)) impl_->keys.push_back(k);
  }
  if (impl_->keys.empty()) return std::nullopt;
  Key k = impl_->keys.front();
  impl_->keys.pop_front();
  return k;
}

int Terminal::PollDescriptor() const {
  return STDIN_FILENO;
}

// Asks curses for the size rather than using the flag in Impl, which changes only when something
// is rendered.
bool Terminal::TooSmall() const {
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  return height < SCREEN_ROWS || width < SCREEN_COLS;
}

void Terminal::Bell() {
  beep();
}

void Terminal::Render(const Screen& screen) {
  Impl& im = *impl_;
  if (im.graphics_shown) {
    // The frame does not describe what the graphics left on the window, so this is treated like a
    // resize.
    im.graphics_shown = false;
    im.resized = true;
  }
  if (im.resized) {
    im.resized = false;
    // Lets Measure show the notice again with the new size if the window is still too small.
    im.too_small = false;  // measured again below
    for (Drawn& d : im.frame) d.valid = false;
    erase();
  } else if (screen.Version() == im.version && !im.too_small) {
    return;
  }
  int height = 0, width = 0;
  if (!im.Measure(width, height)) {
    // The notice has overwritten the window, so no remembered cell holds any more.
    for (Drawn& d : im.frame) d.valid = false;
    return;
  }
  im.version = screen.Version();
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    for (int c = 1; c <= SCREEN_COLS; ++c) {
      Cell cell = ShownCell(screen, r, c);
      // For attribute 0x70 the foreground is palette entry 0 and the background entry 7. The blink
      // bit stays in attr and is masked out of the background.
      Drawn d{cell.ch, cell.attr, static_cast<uint8_t>(screen.Palette(cell.attr & 15)),
              static_cast<uint8_t>(screen.Palette((cell.attr >> 4) & 7)), true};
      Drawn& last = im.frame[(r - 1) * SCREEN_COLS + (c - 1)];
      if (last == d) continue;
      im.Draw(r, c, d);
      last = d;
    }
  }
  int want = screen.CursorVisible() ? 1 : 0;
  if (want != im.cursor_state) {
    curs_set(want);
    im.cursor_state = want;
  }
  // Comes after the drawing, which moves the curses cursor along with each cell.
  move(screen.CursorRow() - 1, screen.CursorCol() - 1);
  refresh();
}

// Unlike Render this keeps no frame of its own: it redraws all cells and leaves it to curses to
// send only those that differ.
void Terminal::RenderGraphics(const Screen& text, const GraphicsScreen& graphics) {
  Impl& im = *impl_;
  if (im.resized) {
    im.resized = false;
    im.too_small = false;
    im.graphics_version = ~0ull;
    erase();
  } else if (graphics.Version() == im.graphics_version && !im.too_small) {
    return;
  }
  int height = 0, width = 0;
  if (!im.Measure(width, height)) return;
  im.graphics_shown = true;
  auto draw_text_row = [&](int row, int at) {
    for (int c = 1; c <= SCREEN_COLS; ++c) {
      const Cell cell = ShownCell(text, row, c);
      im.DrawGlyph(at, c, Cp437ToUnicode(cell.ch), text.Palette(cell.attr & 15),
                   text.Palette((cell.attr >> 4) & 7), (cell.attr & 0x80) != 0);
    }
  };
  draw_text_row(1, 1);
  draw_text_row(2, 2);
  // Row 25 goes to the window's last line, however tall the window is.
  draw_text_row(SCREEN_ROWS, height);
  // What remains between the two top rows and the bottom one: 22 rows in a 25-line window, 37 in a
  // 40-line one.
  const int rows = height - 3;
  const std::vector<TerminalCell> cells = GraphAreaCells(graphics, width, rows);
  // Taken after the cells: reading the pixels paints the text layer first.
  im.graphics_version = graphics.Version();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < width; ++c) {
      const TerminalCell& cell = cells[static_cast<std::size_t>(r) * width + c];
      im.DrawGlyph(3 + r, c + 1, cell.ch, cell.fg, cell.bg, false);
    }
  // Line entry in rows 1-2 shows its cursor there.
  const int want = text.CursorVisible() && text.CursorRow() <= 2 ? 1 : 0;
  if (want != im.cursor_state) {
    curs_set(want);
    im.cursor_state = want;
  }
  if (want) move(text.CursorRow() - 1, text.CursorCol() - 1);
  refresh();
}

}  // namespace platform
