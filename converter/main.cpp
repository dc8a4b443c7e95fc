// vermatik-convert: a filter that converts positions between the Bessel, Gauss-Krueger,
// GPS, UTM and geocentric systems, line by line.

#include <cstdio>
#include <string_view>
#include <vector>

#include "converter/converter_run.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return vermatik::RunConverter(args, stdin, stdout, stderr);
}
