#pragma once

// The converter run inside the test process: standard input from a string, standard output
// and error caught in strings.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "converter/converter_run.h"

namespace vermatik {

struct Converted {
  int status = -1;
  std::string out;
  std::string err;
};

inline Converted Convert(const std::vector<std::string_view>& args, std::string_view input) {
  Converted result;
  std::string inputCopy(input);
  // fmemopen refuses a zero size.
  std::FILE* in = inputCopy.empty() ? std::fopen("/dev/null", "rb")
                                    : fmemopen(inputCopy.data(), inputCopy.size(), "r");
  char* outData = nullptr;
  std::size_t outSize = 0;
  char* errData = nullptr;
  std::size_t errSize = 0;
  std::FILE* out = open_memstream(&outData, &outSize);
  std::FILE* err = open_memstream(&errData, &errSize);
  if (in == nullptr || out == nullptr || err == nullptr) {
    ADD_FAILURE() << "no memory streams";
    return result;
  }
  result.status = RunConverter(args, in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  result.out.assign(outData, outSize);
  result.err.assign(errData, errSize);
  std::free(outData);
  std::free(errData);
  return result;
}

}  // namespace vermatik
