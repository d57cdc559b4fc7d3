#pragma once
// The serial port a program's settings name: "COM" + the last digit of the port number.

namespace bridge_link {

// The port digit of ComPort: the last character of the nearest integer's decimal text; 0 when
// that is not 1 or 2 (only COM1 and COM2 exist).
char PortDigitOf(float com_port);

}  // namespace bridge_link
