#pragma once
// The orientation of the specimen being evaluated: its name, where the orientation came from,
// the two sampling angles and up to two tectonic systems. Rebuilt for every specimen; read by
// the report, the rotations of its direction rows and the result record.

#include <array>
#include <cstdint>
#include <string>

namespace arvik {

enum class OrientationSource : int16_t {
  GeologicalFile = 1,
  ManualInput = 2,
  NonOriented = 3,
};

struct TectonicSystem {
  // First and second code character; a first character '0' means the system is absent.
  std::array<char, 2> code{'0', '0'};
  std::array<float, 4> angles{};
  // Angle 1 as typed or read, before the fixed correction P4 was added (the report shows it).
  float entered_angle1 = 0;

  float& Angle(int i) { return angles.at(static_cast<std::size_t>(i - 1)); }
  float Angle(int i) const { return angles.at(static_cast<std::size_t>(i - 1)); }
  bool Present() const { return code[0] != '0'; }
  std::string CodeText() const { return std::string{code[0], code[1]}; }
  // Code "00", all angles 0.
  void Clear();
};

struct SpecimenOrientation {
  std::string name;  // upper case, never empty
  OrientationSource source = OrientationSource::NonOriented;
  bool oriented = false;
  float azimuth = 0;
  float dip = 0;
  int16_t system_count = 0;  // 0-2
  std::array<TectonicSystem, 2> systems{};

  TectonicSystem& System(int j) { return systems.at(static_cast<std::size_t>(j - 1)); }
  const TectonicSystem& System(int j) const { return systems.at(static_cast<std::size_t>(j - 1)); }
  // Every specimen starts from here: angles 0, no systems, both codes "00".
  void ClearOrientation();
};

// Adds P4 to angle 1 of systems 1..system_count (rounded, halves to even, reduced modulo 360
// with the sign of the sum) and applies the code rules: a letter followed by "0" sets angle 3
// to angle 1 + 270 and angle 4 to 0; a first character "0" clears the system.
void NormalizeTectonicAngles(SpecimenOrientation& orientation, float p4);

}  // namespace arvik
