// PAFA.SAV as any bytes: its records, and both dialogs loading, showing and editing it with any
// keys. A dialog that returns leaves its section valid and the cursor where it belongs.

#include "lib/pafa_file.h"

#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "lib/pafa_dialogs.h"

namespace fuzz {

// Writes up to 399 input bytes as PAFA.SAV, checks the record reads against those bytes, then
// turns the remaining input into timed keys for one dialog. Bit 0 of the first byte picks the
// factor dialog or the orientation dialog, and bit 1 sets that dialog's option. A dialog still
// waiting for keys ends the case early, so the cursor, marker and count checks apply only to one
// that returned.
int FuzzPafaFile(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const std::string file_bytes(in.Bytes(in.Word() % 400));

  const std::string path = WorkDirectory() + "/PAFA.SAV";
  WriteFile(path, file_bytes);
  lib::PafaFile file;
  Check(file.Open(path, false), "PAFA.SAV cannot be opened");
  for (int n = 0; n <= lib::PAFA_RECORD_COUNT + 1; ++n) {
    const auto record = file.Record(n);
    // A record counts as held once its first byte lies in the file, so a cut last record is
    // included: 9 bytes hold records 1 and 2 (8 < 9) but not 3. Testing n >= 1 first keeps record
    // 0 from wrapping to a huge offset.
    const bool held =
        n >= 1 && static_cast<std::size_t>(n - 1) * lib::PAFA_RECORD_LEN < file_bytes.size();
    Check(record.has_value() == held, "a record read that the file does not hold, or the reverse");
    if (record) Check(record->size() <= lib::PAFA_RECORD_LEN, "a record longer than 8 bytes");
    file.Number(n);
    Check(file.IsMarker(n) == (record && *record == lib::PAFA_MARKER), "marker test");
  }
  lib::ParsePafaNumber(file_bytes);

  FuzzRun run;
  double t = 0.01;
  while (!in.Empty()) {
    run.keys().At(t, KeyFrom(in));
    t += 0.01;
  }
  lib::OrientationParameters p;
  lib::FactorSelection selection;
  const bool factors = (mode & 1) != 0;
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    if (factors) {
      lib::EditAnisotropyFactors(rt, file, selection, (mode >> 1) & 1);
    } else {
      lib::EditOrientationParameters(
          rt, file, p, (mode & 2) ? lib::ORIENTATION_OFFER_CHANGE : lib::ORIENTATION_LOAD_SILENTLY);
    }
  });
  CheckScreen(run.screen());
  Check(end == RunEnd::Returned || end == RunEnd::Stalled, "a dialog ended otherwise");
  if (end != RunEnd::Returned) return 0;

  Check(run.screen().CursorRow() == 3 && run.screen().CursorCol() == 1,
        "a dialog left the cursor elsewhere");
  if (factors) {
    Check(file.IsMarker(lib::PAFA_NAMES_MARKER), "factor section left without its marker");
    Check(selection.count >= 0 && selection.count <= 8, "factor count");
    // The count must equal the run of non-zero numbers from the front: for 3, numbers 1 to 3 are
    // non-zero and number 4 is zero. A full list of 8 has no following number to test.
    for (int i = 1; i <= selection.count; ++i)
      Check(selection.number(i) != 0, "a counted factor is empty");
    if (selection.count < 8) Check(selection.number(selection.count + 1) == 0, "count ends early");
  } else {
    Check(file.IsMarker(lib::PAFA_PARAMETERS_MARKER), "parameter section left without its marker");
  }
  return 0;
}

}  // namespace fuzz
