// Result files (.RAN) as any bytes: the header read back, the check of an existing file, and
// selecting the pair and appending a specimen: an append either writes its record and moves
// the header on by one, or leaves the file as it was.

#include <cmath>
#include <string>

#include "arvik/evaluation_hooks.h"
#include "arvik/result_files.h"
#include "arvik/result_record.h"
#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "platform/outcomes.h"

namespace fuzz {
namespace {

// Takes a specimen record, orientation parameters and the bytes of a .RAN file from the input,
// tries the header functions on those bytes, then selects the file pair and appends the record in
// a scripted run. TypeLine supplies the typed answers and moves the shared time on after each key,
// which keeps them in order. The header check made beforehand predicts whether selection must
// refuse the file. The file is then compared with its earlier bytes, which must be unchanged after
// a refusal or a failed append.
void TypeLine(platform::ScriptedKeys& keys, double& t, std::string_view text) {
  for (char c : text) {
    keys.At(t, platform::Key::Char(static_cast<uint8_t>(c)));
    t += 0.01;
  }
  keys.At(t, platform::Key::Char(platform::CHAR_ENTER));
  t += 0.01;
}

}  // namespace

int FuzzResultFile(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  arvik::ResultRecord record;
  record.name = std::string(in.Bytes(in.Byte() % 16));
  record.mean_e6 = in.Float();
  record.norming_e6 = in.Float();
  for (int i = 1; i <= 6; ++i) record.tensor(i) = in.Float();
  // Braced initialisation evaluates from left to right, so the two input bytes are taken in a
  // fixed order and a case can be repeated.
  for (auto& code : record.codes)
    code = {static_cast<char>(in.Byte()), static_cast<char>(in.Byte())};
  for (auto& angles : record.angles)
    for (auto& a : angles) a = static_cast<int16_t>(in.Word());
  lib::OrientationParameters p;
  p(1) = 12, p(2) = (flags & 2) ? 90 : 0, p(3) = 12, p(4) = (flags & 4) ? 90 : 0;
  const std::string before(in.Rest());

  // The header of any bytes.
  const arvik::ResultHeader any_header(before.substr(0, arvik::RESULT_RECORD_LEN));
  any_header.NextRecord();
  any_header.Locality();
  for (int i = 1; i <= 4; ++i) any_header.Param(i);
  const arvik::HeaderCheck check =
      arvik::CheckResultHeader(any_header, static_cast<long>(before.size()), p);

  const std::string encoded = arvik::EncodeResultRecord(record);
  Check(encoded.size() == arvik::RESULT_RECORD_LEN, "encoded record length");

  const std::string base = WorkDirectory() + "/FZ";
  WriteFile(base + ".RAN", before);
  WriteFile(base + ".ASC", "");

  FuzzRun run;
  double t = 0.01;
  TypeLine(run.keys(), t, WorkDirectory());
  TypeLine(run.keys(), t, "fz");
  for (int k = 0; k < 4; ++k) {
    run.keys().At(t, platform::Key::Char(' '));
    t += 1.0;
  }
  arvik::ResultFiles files;
  arvik::EvaluationHooks hooks = arvik::WithDefaultHooks({}, run.rt());
  // Starts non-empty because an empty text means success; a run that ends before the append cannot
  // pass for one.
  std::string error = "not appended";
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    files.Select(rt, hooks, {p, WorkDirectory(), "Press any key to abort program "});
    error = files.AppendResultRecord(record);
  });
  CheckScreen(run.screen());
  const std::string after = ReadFile(base + ".RAN");

  // An empty file is accepted as a new one. Any other must hold at least one full record and pass
  // the header check.
  const bool refused = !before.empty() && (before.size() < arvik::RESULT_RECORD_LEN ||
                                           check != arvik::HeaderCheck::Valid);
  if (refused) {
    Check(end == RunEnd::ProgramEnd || end == RunEnd::Stalled, "a refused file was not refused");
    Check(after == before, "a refused file was changed");
    return 0;
  }
  Check(end == RunEnd::Returned, "selection of a valid pair did not return");
  if (!error.empty()) {
    Check(after == before, "a failed append changed the file");
    return 0;
  }
  const arvik::ResultHeader old_header =
      before.empty() ? arvik::ResultHeader() : arvik::ResultHeader(before.substr(0, 64));
  const int16_t slot = before.empty() ? arvik::FIRST_SPECIMEN_RECORD : old_header.NextRecord();
  // Slots count from 1 with the header in slot 1: if a record is 64 bytes, slot 3 starts at byte
  // 128.
  const std::size_t at = static_cast<std::size_t>(slot - 1) * arvik::RESULT_RECORD_LEN;
  // Writing at or past the end makes the file reach the end of the new record, while writing into
  // an earlier slot keeps the longer length. With 64-byte records and slot 3, 128 bytes grow to
  // 192, but 400 stay 400.
  Check(after.size() == std::max(before.size(), at + arvik::RESULT_RECORD_LEN), "file length");
  Check(after.compare(at, arvik::RESULT_RECORD_LEN, encoded) == 0, "the record appended");
  const arvik::ResultHeader new_header(after.substr(0, arvik::RESULT_RECORD_LEN));
  Check(new_header.NextRecord() == slot + 1, "header not moved on by one");
  if (!before.empty()) {
    // Changing only the next-record number in a copy of the old header lets one comparison cover
    // all its other bytes.
    arvik::ResultHeader expected = old_header;
    expected.SetNextRecord(static_cast<int16_t>(slot + 1));
    Check(new_header.Bytes() == expected.Bytes(), "an append changed the rest of the header");
    // Starts after the header, whose number has changed, and stops at the new slot; for slot 2 the
    // stretch is empty.
    Check(after.compare(arvik::RESULT_RECORD_LEN, at - arvik::RESULT_RECORD_LEN, before,
                        arvik::RESULT_RECORD_LEN, at - arvik::RESULT_RECORD_LEN) == 0,
          "an append changed the records before it");
  }
  // Bytes beyond the slot exist only when the old file was longer than the end of the new record.
  if (before.size() > at + arvik::RESULT_RECORD_LEN)
    Check(after.compare(at + arvik::RESULT_RECORD_LEN, std::string::npos, before,
                        at + arvik::RESULT_RECORD_LEN) == 0,
          "an append changed the bytes after its record");
  return 0;
}

}  // namespace fuzz
