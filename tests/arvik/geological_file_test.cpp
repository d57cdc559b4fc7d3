// Geological data file records, the specimen lookup and the tectonic angle rules.

#include "arvik/geological_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"

namespace arvik {
namespace {

// A text field written into a 64-byte record at its offset.
void Put(std::string& record, std::size_t offset, std::string_view text) {
  // Replaces as many bytes as the text has, so the record keeps its length as long as the field
  // fits. A shorter text leaves the blanks behind it, and an empty one changes nothing.
  record.replace(offset, text.size(), text);
}

// Builds record 1. The 16-byte name starts at 4, two 7-byte coordinates at 20 and 27, four 4-byte
// codes at 34 to 46, and the parameters P1 to P4 take three bytes each from 50. Callers pad the
// numbers on the left, as in "  6".
std::string Header(std::string_view p1, std::string_view p2, std::string_view p3,
                   std::string_view p4) {
  std::string r(64, ' ');
  Put(r, 0, "GEDH");
  Put(r, 4, "Locality name 16");
  Put(r, 20, " 14.421");
  Put(r, 27, " 50.088");
  Put(r, 34, "GRAN");
  Put(r, 38, "PALE");
  Put(r, 42, "LITH");
  Put(r, 46, "REGN");
  Put(r, 50, p1);
  Put(r, 53, p2);
  Put(r, 56, p3);
  Put(r, 59, p4);
  return r;
}

// Builds a specimen record: the key at 0, azimuth at 12, dip at 16, then two tectonic systems of
// 20 bytes each. A system is a code, at 20 or 40, followed by four angles of four characters. The
// defaults leave the second system absent, with code "00" and blank angles.
std::string Specimen(std::string_view key, std::string_view azimuth, std::string_view dip,
                     std::string_view code1, std::string_view a1 = "",
                     std::string_view code2 = "00", std::string_view a2 = "") {
  std::string r(64, ' ');
  Put(r, 0, key);
  Put(r, 12, azimuth);
  Put(r, 16, dip);
  Put(r, 20, code1);
  Put(r, 24, a1);
  Put(r, 40, code2);
  Put(r, 44, a2);
  return r;
}

TEST(GeologicalFile, HeaderGivesLocalityAndParameters) {
  GeoFile file(Header("  6", " 90", " 12", "  0"));
  GeoHeader h = file.Header();
  EXPECT_EQ(h.locality.Field(LOCALITY_NAME), "Locality name 16");
  EXPECT_EQ(h.locality.Field(LOCALITY_LONGITUDE), " 14.421");
  EXPECT_EQ(h.locality.Field(LOCALITY_LATITUDE), " 50.088");
  EXPECT_EQ(h.locality.Field(LOCALITY_REGIONAL_POSITION), "REGN");
  EXPECT_EQ(h.Param(1), 6);
  EXPECT_EQ(h.Param(2), 90);
  EXPECT_EQ(h.Param(3), 12);
  EXPECT_EQ(h.Param(4), 0);
}

TEST(GeologicalFile, NumbersInTextFields) {
  std::string r = Specimen("A1", " 123", "45.5", "00");
  Put(r, 24, "-7xy");
  Put(r, 28, "abc ");
  EXPECT_EQ(GeoNumber(r, 12, 4), 123);
  EXPECT_EQ(GeoNumber(r, 16, 4), 45.5f);
  EXPECT_EQ(GeoNumber(r, 24, 4), -7);  // reading stops at the first non-number character
  EXPECT_EQ(GeoNumber(r, 28, 4), 0);   // no number
  EXPECT_EQ(GeoNumber(r, 70, 4), 0);   // beyond a short record
}

// The key is looked for inside the name, not the name inside the key: "A1" is found in "XA1" and
// "A12", but the name "A" is too short to contain it. The stored key "a1 " is compared in upper
// case and without its trailing blank.
TEST(GeologicalFile, KeysMatchWhereTheyOccurInTheName) {
  GeoFile file(Header("  6", "  0", "  6", "  0") + Specimen("a1 ", "  10", "  20", "00") +
               Specimen("B7", "  30", "  40", "00"));
  struct Case {
    std::string_view name;
    // Records count from 1 and the header is record 1, so the first specimen is record 2.
    std::optional<long> record;
  } cases[] = {{"A1", 2},   {"XA1", 2},          {"A12", 2},          {"B7", 3},
               {"XB7Y", 3}, {"A", std::nullopt}, {"C9", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(FindGeoRecord(file, c.name), c.record) << c.name;
  EXPECT_EQ(GeoKey(file.Record(2)), "A1");
}

// A blank key trims to an empty text, which occurs in every name. "ANYTHING" passes record 2 and
// stops at 3. The second B7, in record 4, can never be reached, so the order of records matters.
TEST(GeologicalFile, BlankKeyMatchesEveryNameAndTheFirstMatchWins) {
  GeoFile file(Header("  6", "  0", "  6", "  0") + Specimen("B7", "", "", "00") +
               Specimen("", "", "", "00") + Specimen("B7", "", "", "00"));
  EXPECT_EQ(FindGeoRecord(file, "B7"), 2);
  EXPECT_EQ(FindGeoRecord(file, "ANYTHING"), 3);
}

TEST(GeologicalFile, LengthDecidesTheRecords) {
  const std::string header = Header("  6", "  0", "  6", "  0");
  // 64 bytes make one record, the header. The lookup starts behind it and finds nothing.
  GeoFile only_header(header);
  EXPECT_EQ(only_header.LastRecord(), 1);
  EXPECT_EQ(FindGeoRecord(only_header, "A1"), std::nullopt);
  // 200 bytes: records 2 and 3, the last 8 bytes ignored.
  std::string bytes = header + Specimen("X", "", "", "00") + Specimen("A1", "", "", "00") +
                      Specimen("A1", "", "", "00").substr(0, 8);
  ASSERT_EQ(bytes.size(), 200u);
  GeoFile file(bytes);
  EXPECT_EQ(file.LastRecord(), 3);
  EXPECT_EQ(FindGeoRecord(file, "A1"), 3);
  // A record number past the end gives an empty view instead of failing.
  EXPECT_TRUE(file.Record(4).empty());
  // A file without bytes still yields a header, and its parameters read as 0.
  GeoFile empty;
  EXPECT_EQ(empty.Header().Param(1), 0);
}

TEST(GeologicalFile, RecordFillsAnglesAndPresentSystems) {
  SpecimenOrientation o;
  o.ClearOrientation();
  ReadGeoRecord(Specimen("A1", " 123", "  45", "F0", "  10  20  30  40", "00", "  50  60  70  80"),
                o);
  EXPECT_EQ(o.azimuth, 123);
  EXPECT_EQ(o.dip, 45);
  // The second system has angles in its text, but its code "00" marks it absent, so it is neither
  // counted nor filled.
  EXPECT_EQ(o.system_count, 1);
  EXPECT_EQ(o.System(1).CodeText(), "F0");
  EXPECT_EQ(o.System(1).Angle(4), 40);
  EXPECT_EQ(o.System(2).CodeText(), "00");
  EXPECT_EQ(o.System(2).Angle(1), 0) << "an absent system keeps zero angles";

  SpecimenOrientation second;
  second.ClearOrientation();
  ReadGeoRecord(Specimen("A1", "", "", "00", "", "0K", "   5   6   7   8"), second);
  // The count is the number of the last present system, not how many are present: system 1 is
  // absent here and the count is still 2. Loops up to the count must therefore expect a "00" among
  // the systems.
  EXPECT_EQ(second.system_count, 2);
  EXPECT_EQ(second.System(2).Angle(2), 6);
}

TEST(GeologicalFile, ExampleFileFitsTheExampleParameters) {
  auto bytes = platform::ReadWholeFile(std::string(ROCKMAG_TEST_DATA) + "/../../examples/DEMO.GED");
  ASSERT_TRUE(bytes);
  GeoFile file(*bytes);
  // The header and four specimens.
  EXPECT_EQ(file.LastRecord(), 5);
  GeoHeader h = file.Header();
  EXPECT_EQ(h.Param(1), 12);
  EXPECT_EQ(h.Param(2), 0);
  EXPECT_EQ(h.Param(3), 12);
  EXPECT_EQ(h.Param(4), 0);
  ASSERT_EQ(FindGeoRecord(file, "KV2"), 3);
  SpecimenOrientation o;
  o.ClearOrientation();
  ReadGeoRecord(file.Record(3), o);
  EXPECT_EQ(o.azimuth, 131);
  EXPECT_EQ(o.system_count, 2);
  EXPECT_EQ(o.System(2).CodeText(), "F1");
  EXPECT_EQ(o.System(2).Angle(4), 12);
}

// One row of the angle table: the code, P4 and the entered angles, then the angles and the code
// expected after normalization.
struct AngleCase {
  std::string_view code;
  float p4, a1, a3, a4;
  float want1, want3, want4;
  std::string_view want_code;
};

TEST(TectonicAngles, NormalizeAppliesP4AndTheCodeRules) {
  // For FF, 300 + 90 = 390 becomes 30. For F0, angle 1 is finished first, 10 + 90 = 100, and angle
  // 3 follows from the result: 100 + 270 = 370 becomes 10, while angle 4 is set to 0. In the next
  // row 120.5 rounds to the even 120, and 120 + 270 = 390 gives 30.
  const AngleCase cases[] = {
      {"FF", 90, 300, 33, 44, 30, 33, 44, "FF"},  // P4 added, modulo 360, rest kept
      {"FF", 0, 359.5f, 1, 2, 0, 1, 2, "FF"},     // 359.5 rounds to 360, which is 0
      {"FF", 0, 358.5f, 1, 2, 358, 1, 2, "FF"},   // halves to even
      {"FF", 0, -30, 1, 2, -30, 1, 2, "FF"},      // a negative sum stays negative
      {"F0", 90, 10, 33, 44, 100, 10, 0, "F0"},   // angle 3 from angle 1 + 270
      {"F0", 0, 120.5f, 33, 44, 120, 30, 0, "F0"},
      {"0F", 90, 10, 33, 44, 0, 0, 0, "00"},  // cleared
      {"  ", 0, 5, 6, 7, 5, 6, 7, "  "},      // two blanks are a present system
  };
  for (const AngleCase& c : cases) {
    SpecimenOrientation o;
    o.ClearOrientation();
    o.system_count = 1;
    TectonicSystem& s = o.System(1);
    s.code = {c.code[0], c.code[1]};
    s.Angle(1) = c.a1;
    s.Angle(2) = 12;
    s.Angle(3) = c.a3;
    s.Angle(4) = c.a4;
    NormalizeTectonicAngles(o, c.p4);
    SCOPED_TRACE(std::string(c.code) + " a1=" + std::to_string(c.a1));
    // The angle as entered is kept beside the normalized one, before P4 and rounding change it.
    EXPECT_EQ(s.entered_angle1, c.a1);
    EXPECT_EQ(s.Angle(1), c.want1);
    EXPECT_EQ(s.Angle(3), c.want3);
    EXPECT_EQ(s.Angle(4), c.want4);
    EXPECT_EQ(s.CodeText(), c.want_code);
  }
}

// With P4 = 90, an FF system inside the count would go from 5 to 95. System 2 lies beyond the
// count of 1 and must keep its 5.
TEST(TectonicAngles, OnlySystemsUpToTheCountAreTouched) {
  SpecimenOrientation o;
  o.ClearOrientation();
  o.system_count = 1;
  o.System(2).code = {'F', 'F'};
  o.System(2).Angle(1) = 5;
  NormalizeTectonicAngles(o, 90);
  EXPECT_EQ(o.System(2).Angle(1), 5);
  EXPECT_EQ(o.System(1).CodeText(), "00");
}

}  // namespace
}  // namespace arvik
