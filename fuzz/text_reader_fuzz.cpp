// The batch run's line reader over any file bytes, read as the batch run reads: a line, then
// white space skipped, until the end or a Ctrl-Z. The lines must be those of the plain rule
// (a line ends at CR, LF or CR LF, at most 255 bytes of a line count), whatever the place of the 64
// KiB buffer boundary, and the loop must end.

#include <string>
#include <vector>

#include "files/text_file.h"
#include "fuzz/batch_lines.h"
#include "fuzz/fuzz_support.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vermatik::fuzz::FuzzInput input(data, size);
  // With the first byte 15 mod 16 the fuzzed bytes start just before the buffer boundary,
  // behind a line and blanks, so a CR LF, a long line or a Ctrl-Z can straddle it.
  const std::uint8_t shift = input.Byte();
  std::string bytes;
  if ((shift & 15) == 15) {  // one input in 16: the filler makes a run slow
    constexpr std::size_t kBuffer = 64 * 1024;
    bytes = "1\r";
    bytes.append(kBuffer - shift - bytes.size(), ' ');
  }
  bytes += input.Rest();

  const std::string path = vermatik::fuzz::ScratchDir() + "/input.dat";
  vermatik::fuzz::WriteFileBytes(path, bytes);
  vermatik::TextReader reader;
  FUZZ_CHECK(vermatik::OpenTextRead(reader, path));

  // As the batch run reads: each line numbered by the line ends before it.
  std::vector<vermatik::fuzz::BatchLine> lines;
  std::size_t lineEnds = 0;
  std::string line;
  do {
    reader.ReadLine(line);
    FUZZ_CHECK(line.size() <= vermatik::kMaxText);
    lines.push_back({line, ++lineEnds});
    FUZZ_CHECK(lines.size() <= bytes.size() + 1);
  } while (!reader.SkipWhiteSpace(&lineEnds));
  FUZZ_CHECK(reader.Error() == 0);
  FUZZ_CHECK(reader.AtEnd());
  reader.ReadLine(line);
  FUZZ_CHECK(line.empty());

  const std::vector<vermatik::fuzz::BatchLine> expected = vermatik::fuzz::BatchLines(bytes);
  FUZZ_CHECK(lines.size() == expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].text == expected[i].text);
    FUZZ_CHECK(lines[i].number == expected[i].number);
  }
  return 0;
}
