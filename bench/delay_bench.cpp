// What a one-second Delay costs: wall time and the CPU time the process used meanwhile, with
// a window on the screen (Qt's offscreen platform unless QT_QPA_PLATFORM names another).
// The goal is under 20 ms of CPU. Run: build/bench/delay_bench

#include <sys/resource.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "widgets/timing.h"

namespace {

double CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  QWidget window;
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();

  const double cpu0 = CpuMilliseconds();
  const auto wall0 = std::chrono::steady_clock::now();
  vermatik::Delay(1000.0f);
  const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wall0;
  const double cpu = CpuMilliseconds() - cpu0;
  std::printf("Delay(1000) on %s: wall %.1f ms, CPU %.2f ms (goal: under 20 ms)\n",
              qPrintable(QApplication::platformName()), wall.count(), cpu);
  return 0;
}
