/*
 * Collects a print job in memory and delivers it in one go, either appended to a file or piped
 * into a spawned command. PrintJob gathers the bytes; Finish picks the destination from the
 * environment at that moment and hands both to SendPrintJob, which returns an empty text or a
 * message. For a command, one poll loop feeds the job, drains the output and watches for the exit
 * under a single deadline, so a full pipe in one direction does not stall the other.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/print_destination.h"

extern char** environ;

namespace platform {
namespace {

// The tail of the output is enough, since just its last line goes into a message.
constexpr std::size_t OUTPUT_KEPT = 2048;
constexpr int EXIT_POLL_MS = 20;  // only when the kernel offers no process descriptor

// The steady clock keeps a deadline unaffected when the system time is set.
double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs of blanks give no empty words, so "lp  -d lab" becomes three. Quotes have no special
// meaning, so an argument cannot contain a blank.
std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

bool OnPath(const std::string& name, const char* path_env) {
  if (!path_env) return false;
  std::string_view path(path_env);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(':', start);
    std::string dir(path.substr(start, end == std::string_view::npos ? end : end - start));
    // An empty PATH entry, as in "/bin::/usr/bin", stands for the current directory.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

// The last non-empty line a command wrote, for the message.
std::string LastLine(const std::string& output) {
  std::size_t end = output.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return {};
  // Searching back from the last visible character finds the line break before it: "start\nbusy\n"
  // gives "busy".
  std::size_t start = output.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return output.substr(start, end - start + 1);
}

// SIGPIPE is held while the job is written, so a command that stops reading gives EPIPE instead
// of ending the program; a SIGPIPE raised meanwhile is taken before the mask is restored.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE still pending would be delivered as soon as the old mask returns. If the caller
    // had it blocked already, it is left pending for the caller.
    if (sigismember(&pending, SIGPIPE) && !sigismember(&old_, SIGPIPE)) {
      timespec zero{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_, old_;
};

// Owns one descriptor. Close resets it to -1, so an early close is not repeated by the destructor,
// and a failed open can be held as -1.
struct Fd {
  int fd = -1;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

std::string RunCommand(const PrintDestination& dest, std::string_view data, double deadline_s) {
  const std::string name = "printer " + dest.Describe();
  if (dest.argv.empty()) return name + ": no command after \"|\"";

  int in_pipe[2], out_pipe[2];
  // Close-on-exec leaves the command just the copies made by dup2. If it inherited the write end
  // of its own input, it would never see the end of the job.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0) return name + ": cannot make a pipe: " + strerror(errno);
  Fd job_read{in_pipe[0]}, job_write{in_pipe[1]};
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return name + ": cannot make a pipe: " + strerror(errno);
  Fd out_read{out_pipe[0]}, out_write{out_pipe[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, job_read.fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Ignored signals and the signal mask pass through exec, so both are reset; otherwise the
  // command could start with SIGTERM or SIGPIPE disabled.
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A process group of its own: the terminal's keys never reach it, and a kill takes all of it.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const auto& a : dest.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return name + ": cannot run " + dest.argv[0] + ": " + strerror(err);
  // The command now has its own copies. Keeping out_write open here would prevent end of file on
  // its output, and keeping job_read open would prevent EPIPE when it stops reading.
  job_read.Close();
  out_write.Close();

  ::fcntl(job_write.fd, F_SETFL, ::fcntl(job_write.fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(out_read.fd, F_SETFL, ::fcntl(out_read.fd, F_GETFL) | O_NONBLOCK);
  // This descriptor becomes readable when the process ends, which wakes the poll at once. If the
  // call fails it is -1 and the loop checks for the exit every EXIT_POLL_MS instead.
  Fd process{static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))};

  SigpipeHeld held;
  std::string output;
  std::size_t written = 0;
  bool refused = false, exited = false;
  int status = 0;
  const double deadline = NowSeconds() + deadline_s;
  for (;;) {
    // Closing the pipe is what tells the command that the job is complete. Testing at the top of
    // the loop also covers an empty job, which is closed before any write.
    if (job_write.fd >= 0 && written == data.size()) job_write.Close();
    if (!exited) {
      pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) exited = true;
    }
    if (exited) break;
    double remaining = deadline - NowSeconds();
    if (remaining <= 0) break;

    pollfd fds[3];
    int n = 0;
    if (job_write.fd >= 0) fds[n++] = {job_write.fd, POLLOUT, 0};
    if (out_read.fd >= 0) fds[n++] = {out_read.fd, POLLIN, 0};
    if (process.fd >= 0) fds[n++] = {process.fd, POLLIN, 0};
    // The added millisecond rounds up: with 0.0004 s left the wait is 1 ms, where 0 would make the
    // loop spin until the deadline.
    int timeout_ms = static_cast<int>(remaining * 1000) + 1;
    if (process.fd < 0 && timeout_ms > EXIT_POLL_MS) timeout_ms = EXIT_POLL_MS;
    if (::poll(fds, n, timeout_ms) < 0 && errno != EINTR) break;

    if (job_write.fd >= 0) {
      ssize_t w = ::write(job_write.fd, data.data() + written, data.size() - written);
      if (w > 0) {
        written += static_cast<std::size_t>(w);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        refused = true;  // the command closed its input before taking the whole job
        job_write.Close();
      }
    }
    if (out_read.fd >= 0) {
      char buffer[1024];
      ssize_t r = ::read(out_read.fd, buffer, sizeof buffer);
      if (r > 0) {
        output.append(buffer, static_cast<std::size_t>(r));
        if (output.size() > OUTPUT_KEPT) output.erase(0, output.size() - OUTPUT_KEPT);
      } else if (r == 0) {
        out_read.Close();
      }
    }
  }
  // The command may have written its last words between the final read and its exit. The
  // descriptor is non-blocking, so this ends even if a child of the command still holds the pipe
  // open.
  if (out_read.fd >= 0) {
    char buffer[1024];
    ssize_t r;
    while ((r = ::read(out_read.fd, buffer, sizeof buffer)) > 0) {
      output.append(buffer, static_cast<std::size_t>(r));
    }
  }

  if (!exited) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    // The killed process must still be reaped or it would remain as a zombie; a signal arriving
    // during the wait just repeats it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", deadline_s);
    return name + ": " + dest.argv[0] + " did not take the job within " + seconds +
           " s; it was stopped";
  }
  std::string said = LastLine(output);
  std::string tail = said.empty() ? "" : " (" + said + ")";
  if (WIFSIGNALED(status)) {
    return name + ": " + dest.argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)) +
           tail;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return name + ": " + dest.argv[0] + " ended with status " +
           std::to_string(WEXITSTATUS(status)) + tail;
  }
  // A command can end with status 0 without taking everything, so success also requires that the
  // whole job was written.
  if (refused || written < data.size()) {
    return name + ": " + dest.argv[0] + " did not read the whole job" + tail;
  }
  return {};
}

}  // namespace

std::string PrintDestination::Describe() const {
  if (kind == Kind::File) return path;
  std::string text = "|";
  for (std::size_t i = 0; i < argv.size(); ++i) text += (i ? " " : "") + argv[i];
  return text;
}

PrintDestination ChoosePrintDestination(const char* lpt1, const char* path_env) {
  PrintDestination d;
  if (lpt1 && *lpt1) {
    std::string_view value(lpt1);
    if (value[0] == '|') {
      d.kind = PrintDestination::Kind::Command;
      d.argv = SplitBlanks(value.substr(1));
    } else {
      d.path = value;
    }
    return d;
  }
  if (OnPath("lp", path_env)) {
    d.kind = PrintDestination::Kind::Command;
    d.argv = {"lp"};
    return d;
  }
  d.path = PRINT_FALLBACK_FILE;
  return d;
}

std::string SendPrintJob(const PrintDestination& destination, std::string_view data,
                         double deadline_s) {
  if (destination.kind == PrintDestination::Kind::Command) {
    return RunCommand(destination, data, deadline_s);
  }
  AppendFile file;
  std::string error;
  if (!file.Open(destination.path, false, &error) || !file.Write(data, &error)) {
    return "printer " + error;
  }
  return {};
}

PrintJob::PrintJob() = default;

// A job dropped unfinished (the program is ending) still goes out, as lines sent to a printer
// were printed as they came.
PrintJob::~PrintJob() {
  // The result is dropped here; a caller that wants the message must call Finish itself.
  if (!finished_ && !data_.empty()) Finish();
}

void PrintJob::Line(std::string_view text) {
  data_ += text;
  data_ += "\r\n";
}

void PrintJob::Text(std::string_view text) {
  data_ += text;
}

void PrintJob::FormFeed() {
  data_ += '\f';
}

std::string PrintJob::Finish() {
  if (finished_) return {};
  // Set before sending, so a failed job is not sent again by a second call or by the destructor.
  finished_ = true;
  if (data_.empty()) return {};
  std::string result =
      SendPrintJob(ChoosePrintDestination(std::getenv("LPT1"), std::getenv("PATH")), data_);
  data_.clear();
  return result;
}

}  // namespace platform
