#pragma once

// Numbers as the converter writes them: fixed point, never in exponent form, with a decimal
// point where there are decimals (none for 0), or the decimal comma German spreadsheets read;
// angles also as degrees, minutes and seconds with a hemisphere letter.

#include <string>

namespace vermatik {

// Appends v with `decimals` digits after the point (0..17), rounded to nearest on its exact
// binary value. A value that rounds to zero is written without a minus sign. `mark` stands
// between the whole part and the decimals.
void AppendFixed(std::string& out, double v, int decimals, char mark = '.');

// v in at most ten significant digits, for messages.
std::string ShortNumber(double v);

enum class Axis { Latitude, Longitude };

// Appends |v| as D°MM'SS.s"H: the hemisphere letter N/S or E/W by the sign, seconds with
// `decimals` digits, minutes and seconds two digits wide, a carry never leaving 60.
void AppendDms(std::string& out, double v, int decimals, Axis axis, char mark = '.');

}  // namespace vermatik
