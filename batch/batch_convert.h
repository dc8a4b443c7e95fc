#pragma once

// The batch conversion: a text file of geographic positions (latitude and longitude in
// decimal degrees, one position per line) in, a file of Gauss-Krueger coordinates in
// kilometres out. Settings and the two work fields Rechtswert and Hochwert live in State();
// progress and errors go to CurrentConsole(). It streams: memory does not grow with the file.

#include <functional>
#include <string_view>

#include "text/messages.h"

namespace vermatik {

enum class BatchStatus {
  kDone,               // converted to the end of the input
  kInputMissing,       // GeoFile could not be opened; nothing was written
  kOutputNotWritable,  // GaussFile could not be created; the input was closed again
  kRuntimeError,       // a read or write failed after both files were open
};

struct BatchOutcome {
  BatchStatus status = BatchStatus::kDone;
  // errno of the failed open, or of the failed read or write; 0 for kDone.
  int error = 0;
};

// What the run needs from the layers above it.
struct BatchHooks {
  // The default system sound, given after a run and after either open failure (not after a
  // run-time error, which stops the program). None when empty.
  std::function<void()> beep;
};

// Runs the whole conversion once with the settings of State().
//
// Every line yields a data line. A line whose position or projection is not finite (1E400,
// digits beyond the double range, a latitude beyond the poles), or whose kilometres do not fit
// the 14-character fields (absurd axes such as BesselB=1), is written with kInvalidField in
// both fields, so that no column ever shifts and output data line n still belongs to input position
// n, and the console gets "Zeile N: keine gültige Position" (N counting the input's lines), with
// echo off too; Rechtswert and Hochwert keep the last finite result and the run goes on.
//
// The output is written as OpenTextWrite says: the new file takes the output's name only when
// it is whole and synced, the old one becoming the backup. A read or write error after both
// files are open, a write-back error found by the sync included, writes "Runtime error N at
// 0000:0000." to the console, drops the new file (the old output and the old backup stay as
// they were), closes both files and returns kRuntimeError with N, the errno: the caller ends
// the program with N as its exit status. Written straight through (a device, a pipe), what was
// written stays.
BatchOutcome BatchConvert(const BatchHooks& hooks = {});

// The program's exit status after an outcome: 0 when done, 1 when a file could not be opened,
// the error number after a run-time error (1 where 8 bits cannot hold it).
int ExitStatusOf(const BatchOutcome& outcome);

}  // namespace vermatik
