#pragma once
// Every fuzz entry by name. An entry takes any bytes, returns 0, and aborts on a finding; the
// libFuzzer executables and the regression test call the same functions.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, std::size_t size);

struct Target {
  std::string_view name;  // also the folder of its inputs under tests/data/fuzz/
  Entry entry;
};

std::span<const Target> Targets();
// nullptr when no target has that name.
const Target* FindTarget(std::string_view name);

int FuzzNumberText(const uint8_t* data, std::size_t size);
int FuzzLineEntry(const uint8_t* data, std::size_t size);
int FuzzMarkedInput(const uint8_t* data, std::size_t size);
int FuzzSettingsRecord(const uint8_t* data, std::size_t size);
int FuzzPafaFile(const uint8_t* data, std::size_t size);
int FuzzSampleBlock(const uint8_t* data, std::size_t size);
int FuzzArvikLink(const uint8_t* data, std::size_t size);
int FuzzManviLink(const uint8_t* data, std::size_t size);
int FuzzGeologicalFile(const uint8_t* data, std::size_t size);
int FuzzResultFile(const uint8_t* data, std::size_t size);
int FuzzTextViewer(const uint8_t* data, std::size_t size);
int FuzzRasterFonts(const uint8_t* data, std::size_t size);
int FuzzTeviklLink(const uint8_t* data, std::size_t size);
int FuzzTevikLink(const uint8_t* data, std::size_t size);
int FuzzSensorConversion(const uint8_t* data, std::size_t size);
int FuzzTemperatureSettings(const uint8_t* data, std::size_t size);
int FuzzParameterMenu(const uint8_t* data, std::size_t size);
int FuzzCurveFirstLine(const uint8_t* data, std::size_t size);
int FuzzInterfaceReply(const uint8_t* data, std::size_t size);
int FuzzOlderLink(const uint8_t* data, std::size_t size);

}  // namespace fuzz
