/*
 * Follows a print job from the choice of a destination, out of a setting and a search path, to its
 * delivery to a file or to a command's input. SendPrintJob answers with an empty string on success
 * and a message otherwise, while PrintJob collects text for the destination in LPT1 and reports
 * the same way through Finish. Each test works in a temporary directory of its own, so files left
 * by one cannot affect another.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/print_destination.h"

namespace platform {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "printer_test.XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // writable buffer, and dir can be set only after it.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // The environment belongs to the whole process, so LPT1 is cleared here, where it happens even
  // after a failed assertion.
  void TearDown() override {
    ::unsetenv("LPT1");
    std::filesystem::remove_all(dir);
  }
  std::string In(const std::string& name) const { return dir + "/" + name; }
  // Builds the argument list directly. A setting string is split at blanks, which would break up
  // the one-argument shell script used below.
  static PrintDestination Command(std::vector<std::string> argv) {
    PrintDestination d;
    d.kind = PrintDestination::Kind::Command;
    d.argv = std::move(argv);
    return d;
  }
  std::string dir;
};

TEST_F(PrinterTest, DestinationFromTheEnvironment) {
  PrintDestination file = ChoosePrintDestination("/tmp/reports.txt", "/usr/bin");
  EXPECT_EQ(file.kind, PrintDestination::Kind::File);
  EXPECT_EQ(file.path, "/tmp/reports.txt");

  PrintDestination command = ChoosePrintDestination("| lpr  -P lab\t-o raw ", "/usr/bin");
  EXPECT_EQ(command.kind, PrintDestination::Kind::Command);
  EXPECT_EQ(command.argv, (std::vector<std::string>{"lpr", "-P", "lab", "-o", "raw"}));
  EXPECT_EQ(command.Describe(), "|lpr -P lab -o raw");

  // Unset: lp when PATH has it, else the file LPT1.PRN here.
  std::string empty_dir = In("bin");
  std::filesystem::create_directory(empty_dir);
  PrintDestination fallback = ChoosePrintDestination(nullptr, empty_dir.c_str());
  EXPECT_EQ(fallback.kind, PrintDestination::Kind::File);
  EXPECT_EQ(fallback.path, "LPT1.PRN");
  EXPECT_EQ(ChoosePrintDestination("", empty_dir.c_str()).path, "LPT1.PRN");

  std::ofstream(empty_dir + "/lp") << "#!/bin/sh\n";
  EXPECT_EQ(ChoosePrintDestination(nullptr, empty_dir.c_str()).kind,
            PrintDestination::Kind::File);  // not executable
  ::chmod((empty_dir + "/lp").c_str(), 0755);
  std::string path = "/nonexistent:" + empty_dir;
  PrintDestination lp = ChoosePrintDestination(nullptr, path.c_str());
  EXPECT_EQ(lp.kind, PrintDestination::Kind::Command);
  EXPECT_EQ(lp.argv, std::vector<std::string>{"lp"});
}

TEST_F(PrinterTest, FileDestinationsAreAppended) {
  PrintDestination d = ChoosePrintDestination(In("LPT1.PRN").c_str(), nullptr);
  EXPECT_EQ(SendPrintJob(d, "job one\r\n\f"), "");
  EXPECT_EQ(SendPrintJob(d, "job two\r\n\f"), "");
  EXPECT_EQ(ReadWholeFile(In("LPT1.PRN")),
            std::optional<std::string>("job one\r\n\fjob two\r\n\f"));

  PrintDestination bad = ChoosePrintDestination(In("no/dir/out.prn").c_str(), nullptr);
  std::string message = SendPrintJob(bad, "x");
  EXPECT_NE(message.find("printer "), std::string::npos) << message;
  EXPECT_NE(message.find("no/dir/out.prn"), std::string::npos) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

TEST_F(PrinterTest, CommandGetsTheJobOnItsInput) {
  std::string out = In("piped.txt");
  // The job is larger than the usual 64 KiB pipe buffer on Linux, so sending must go on while the
  // command reads.
  std::string job = "Specimen A1\r\n" + std::string(200000, 'x') + "\r\n\f";
  EXPECT_EQ(SendPrintJob(Command({"cp", "/dev/stdin", out}), job), "");
  EXPECT_EQ(ReadWholeFile(out), std::optional<std::string>(job));
}

TEST_F(PrinterTest, CommandFailuresAreReported) {
  std::string message = SendPrintJob(Command({"false"}), "job\r\n");
  EXPECT_NE(message.find("|false"), std::string::npos) << message;
  EXPECT_NE(message.find("status 1"), std::string::npos) << message;

  // cat drains the job first, so the failure comes from the exit status and not from an unread
  // job. What the command wrote to its error output is added in brackets.
  message = SendPrintJob(Command({"sh", "-c", "cat >/dev/null; echo out of paper >&2; exit 2"}),
                         "job\r\n");
  EXPECT_NE(message.find("status 2 (out of paper)"), std::string::npos) << message;

  message = SendPrintJob(Command({"no-such-printer-command"}), "job\r\n");
  EXPECT_NE(message.find("cannot run no-such-printer-command"), std::string::npos) << message;

  message = SendPrintJob(ChoosePrintDestination("|", nullptr), "job\r\n");
  EXPECT_NE(message.find("no command"), std::string::npos) << message;

  // A command that ends without reading: the job does not fit the pipe, nothing is sent.
  message = SendPrintJob(Command({"true"}), std::string(1 << 20, 'x'));
  // true exits with status 0, so success cannot be judged by the exit status alone.
  EXPECT_NE(message.find("did not read the whole job"), std::string::npos) << message;
}

TEST_F(PrinterTest, ACommandThatHangsIsStopped) {
  auto start = std::chrono::steady_clock::now();
  // The short job fits into the pipe although sleep never reads it, so the limit has to cover the
  // wait for the command's end. Returning well before 30 seconds shows that it was not waited out.
  std::string message = SendPrintJob(Command({"sleep", "30"}), "job\r\n", 0.3);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(message.find("did not take the job within 0.3 s"), std::string::npos) << message;
  EXPECT_LT(took, 2.0);
  EXPECT_GE(took, 0.3);
}

TEST_F(PrinterTest, PrintJobUsesLpt1) {
  ::setenv("LPT1", In("report.prn").c_str(), 1);
  {
    PrintJob job;
    job.Line("Program ARVIK ver.");
    job.Text("k1 ");
    job.Line("1.000");
    job.FormFeed();
    EXPECT_EQ(job.Finish(), "");
    EXPECT_EQ(job.Finish(), "");  // once only
  }
  {
    // Finish is not called here: leaving the block destroys the job, and the destructor sends what
    // it holds. The block must therefore end before the file is read.
    PrintJob unfinished;
    unfinished.Line("last lines");
  }
  EXPECT_EQ(ReadWholeFile(In("report.prn")),
            std::optional<std::string>("Program ARVIK ver.\r\nk1 1.000\r\n\flast lines\r\n"));
}

}  // namespace
}  // namespace platform
