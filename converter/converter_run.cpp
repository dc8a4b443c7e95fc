#include "converter/converter_run.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "converter/line_converter.h"
#include "converter/line_fields.h"
#include "converter/line_reader.h"
#include "converter/options.h"
#include "converter/output_writer.h"
#include "converter/system_conversion.h"
#include "engine/beta2007_grid.h"
#include "text/shown_text.h"

#ifndef VERMATIK_VERSION
#define VERMATIK_VERSION "unknown"
#endif

namespace vermatik {
namespace {

constexpr std::string_view kProgram = "vermatik-convert";

// Lines go to the workers in chunks of about this size; a file of one chunk is converted on
// the main thread alone, so a short run starts no thread and opens the grid once.
constexpr std::size_t kChunkBytes = 1 << 16;
constexpr std::size_t kChunkLines = 2048;
// What a line's output may hold beyond its own text and separators (numbers, marks, line end),
// and more separators than any output line has: a chunk also ends when the output it may grow
// to reaches kChunkOutputBytes, so a long --sep makes chunks of fewer lines, not chunks of more
// memory (ordinary lines reach kChunkBytes or kChunkLines long before).
constexpr std::size_t kLineOutputBytes = 128;
constexpr std::size_t kMostSeparators = 8;
constexpr std::size_t kChunkOutputBytes = 1 << 20;
// Beyond four the writing thread, not the conversion, sets the pace.
constexpr unsigned kMaxWorkers = 4;
// Chunks in flight per worker: enough to keep every worker busy, and memory bounded.
constexpr std::size_t kChunksPerWorker = 3;

struct Chunk {
  std::string_view name;
  std::size_t firstLine = 0;
  std::string lines;                  // the input lines, each ended by '\n'
  std::vector<std::size_t> overlong;  // indices of lines too long to read, held empty
  std::size_t count = 0;
  std::size_t outputBound = 0;  // the most bytes `out` can grow to for the lines read
  std::string out;
  // Messages for standard error, each with the size of `out` after its failed line, so that
  // they can be written between the lines in their order.
  std::vector<std::pair<std::size_t, std::string>> messages;
  bool done = false;

  void Clear() {
    lines.clear();
    overlong.clear();
    count = 0;
    outputBound = 0;
    out.clear();
    messages.clear();
    done = false;
  }
};

std::string Message(std::string_view name, std::size_t line, std::string_view reason) {
  std::string m(kProgram);
  m += ": ";
  AppendShown(m, name);
  m += ':';
  m += std::to_string(line);
  m += ": ";
  AppendShown(m, reason);
  m += '\n';
  return m;
}

// Converts line `number` of the chunk's stream onto the chunk's output; the stream's first
// `header` lines pass unchanged.
void ConvertLine(LineConverter& converter, std::string_view line, bool overlong, std::size_t number,
                 std::size_t header, Chunk& chunk) {
  if (number == 1) line = WithoutByteOrderMark(line);  // Excel's, before the first line
  if (number <= header && !overlong) {
    converter.AppendHeader(line, number, chunk.out);
  } else if (overlong) {
    converter.AppendOverlong(chunk.out);
    chunk.messages.emplace_back(chunk.out.size(),
                                Message(chunk.name, number, "line longer than 1 MiB"));
  } else if (const ConversionFault fault = converter.Convert(line, chunk.out)) {
    chunk.messages.emplace_back(chunk.out.size(), Message(chunk.name, number, fault.reason));
  }
}

void ConvertChunk(LineConverter& converter, std::size_t header, Chunk& chunk) {
  std::size_t pos = 0;
  std::size_t nextOverlong = 0;
  for (std::size_t index = 0; index < chunk.count; ++index) {
    const std::size_t end = chunk.lines.find('\n', pos);
    const std::string_view line(chunk.lines.data() + pos, end - pos);
    pos = end + 1;
    const bool overlong = nextOverlong < chunk.overlong.size() &&
                          chunk.overlong[nextOverlong] == index;
    if (overlong) ++nextOverlong;
    ConvertLine(converter, line, overlong, chunk.firstLine + index, header, chunk);
  }
}

// The cores this process may run on: a run held to one core (taskset, a container's CPU set)
// gains nothing from worker threads, only their hand-over.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Reads the streams into chunks, converts them on worker threads (each with its own
// converter and grid) and writes the results in their order.
class Pipeline {
 public:
  Pipeline(const ConverterOptions& o, const Beta2007Grid* grid, std::FILE* out, std::FILE* err)
      : o_(o),
        grid_(grid),
        out_(out),
        err_(err),
        converter_(o, grid),
        lineBound_(kLineOutputBytes + kMostSeparators * o.separator.size()) {
    const unsigned cores = UsableCores();
    workersWanted_ = cores > 1 ? std::min(cores, kMaxWorkers) : 0;
  }

  ~Pipeline() { Stop(); }

  // Converts one stream; false when it could not be read to its end (what was read is
  // written, then the message).
  bool Run(std::FILE* in, std::string_view name) {
    if (workersWanted_ == 0) return RunHere(in, name);
    LineReader reader(in);
    std::string_view line;
    std::size_t number = 0;
    std::unique_ptr<Chunk> chunk = Fresh(name, 1);
    // Whoever writes into a pipe and waits gets every answer so far before the next read.
    reader.BeforeWait([&] {
      if (chunk->count > 0) {
        Submit(std::move(chunk));
        chunk = Fresh(name, number + 1);
      }
      Drain();
      Flush();
    });
    // After a failed write nothing more can reach the output: the input is not read on.
    while (!writeFailed_ && reader.Next(line)) {
      ++number;
      if (reader.Overlong()) {
        chunk->overlong.push_back(chunk->count);
      } else {
        chunk->lines.append(line);
      }
      chunk->lines.push_back('\n');
      ++chunk->count;
      chunk->outputBound += line.size() + lineBound_;
      if (chunk->lines.size() >= kChunkBytes || chunk->outputBound >= kChunkOutputBytes ||
          chunk->count >= kChunkLines) {
        Submit(std::move(chunk));
        chunk = Fresh(name, number + 1);
      }
    }
    const int error = errno;  // before the writing below can change it
    if (chunk->count > 0) Submit(std::move(chunk));
    linesRead_ += number;
    return !reader.Failed() || ReadFailed(name, number, error);
  }

  // Writes what is still in flight; false when the output could not be written.
  bool Finish() {
    Drain();
    return !writeFailed_;
  }

  bool AnyFailed() const { return failed_; }
  // Lines read from every stream so far, and those of them that failed (once written).
  std::size_t LinesRead() const { return linesRead_; }
  std::size_t LinesFailed() const { return linesFailed_; }
  bool WriteFailed() const { return writeFailed_; }
  // errno of the first failed write, 0 while none failed.
  int WriteError() const { return writeError_; }

 private:
  // Without workers the lines are converted as they are read, straight onto one chunk's
  // output, which is written whenever it has grown to a chunk's size: no copy of the input.
  bool RunHere(std::FILE* in, std::string_view name) {
    LineReader reader(in);
    std::string_view line;
    std::size_t number = 0;
    std::unique_ptr<Chunk> chunk = Fresh(name, 1);
    reader.BeforeWait([&] {
      Write(*chunk);
      chunk->Clear();
      Flush();
    });
    while (!writeFailed_ && reader.Next(line)) {
      ConvertLine(converter_, line, reader.Overlong(), ++number, o_.header, *chunk);
      if (chunk->out.size() >= kChunkBytes) {
        Write(*chunk);
        chunk->Clear();
      }
    }
    const int error = errno;
    Finish(std::move(chunk), false);
    linesRead_ += number;
    return !reader.Failed() || ReadFailed(name, number, error);
  }

  // What was read is written, then the message; always false.
  bool ReadFailed(std::string_view name, std::size_t number, int error) {
    Drain();
    const std::string shown = ShownText(name);
    std::fprintf(err_, "%.*s: %s: read error after line %zu: %s\n",
                 static_cast<int>(kProgram.size()), kProgram.data(), shown.c_str(), number,
                 std::strerror(error));
    return false;
  }

  std::unique_ptr<Chunk> Fresh(std::string_view name, std::size_t firstLine) {
    std::unique_ptr<Chunk> chunk;
    if (!spare_.empty()) {
      chunk = std::move(spare_.back());
      spare_.pop_back();
      chunk->Clear();
    } else {
      chunk = std::make_unique<Chunk>();
    }
    chunk->name = name;
    chunk->firstLine = firstLine;
    return chunk;
  }

  void Submit(std::unique_ptr<Chunk> chunk) {
    // The first chunk waits: a file that fits in it is converted here, with no thread.
    if (!held_ && workers_.empty()) {
      held_ = std::move(chunk);
      return;
    }
    if (workers_.empty() && workersWanted_ > 0) Start();
    if (workers_.empty()) {
      if (held_) Finish(std::move(held_), true);
      Finish(std::move(chunk), true);
      return;
    }
    std::vector<std::unique_ptr<Chunk>> queued;
    if (held_) queued.push_back(std::move(held_));
    queued.push_back(std::move(chunk));
    for (auto& c : queued) {
      while (inFlight_.size() >= kChunksPerWorker * workers_.size()) WriteOldest();
      Chunk* raw = c.get();
      inFlight_.push_back(std::move(c));
      {
        const std::lock_guard lock(mutex_);
        todo_.push_back(raw);
      }
      workAvailable_.notify_one();
    }
  }

  // Converts here (convert) and writes a chunk.
  void Finish(std::unique_ptr<Chunk> chunk, bool convert) {
    if (convert) ConvertChunk(converter_, o_.header, *chunk);
    Write(*chunk);
    spare_.push_back(std::move(chunk));
  }

  void WriteOldest() {
    Chunk* oldest = inFlight_.front().get();
    {
      std::unique_lock lock(mutex_);
      chunkDone_.wait(lock, [&] { return oldest->done; });
    }
    std::unique_ptr<Chunk> chunk = std::move(inFlight_.front());
    inFlight_.pop_front();
    Finish(std::move(chunk), false);
  }

  void Drain() {
    if (held_) Finish(std::move(held_), true);
    while (!inFlight_.empty()) WriteOldest();
  }

  // Once a write failed, nothing more is written: no lines, and no messages about lines that
  // never reach the output.
  void Write(const Chunk& chunk) {
    std::size_t pos = 0;
    for (const auto& [end, message] : chunk.messages) {
      failed_ = true;
      ++linesFailed_;
      Put(chunk.out.data() + pos, end - pos);
      pos = end;
      // Standard error is unbuffered: what went before on standard output goes out first, so
      // 2>&1 keeps each message after its line.
      Flush();
      if (writeFailed_) return;
      std::fwrite(message.data(), 1, message.size(), err_);
    }
    Put(chunk.out.data() + pos, chunk.out.size() - pos);
  }

  void Flush() {
    if (!writeFailed_ && !out_.Flush()) Failed();
  }

  void Put(const char* data, std::size_t size) {
    if (!writeFailed_ && !out_.Write(data, size)) Failed();
  }

  void Failed() {
    writeFailed_ = true;
    writeError_ = out_.Error();
  }

  void Start() {
    for (unsigned i = 0; i < workersWanted_; ++i) workers_.emplace_back([this] { Work(); });
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  void Work() {
    LineConverter converter(o_, grid_);
    for (;;) {
      Chunk* chunk = nullptr;
      {
        std::unique_lock lock(mutex_);
        workAvailable_.wait(lock, [&] { return stop_ || !todo_.empty(); });
        if (todo_.empty()) return;
        chunk = todo_.front();
        todo_.pop_front();
      }
      ConvertChunk(converter, o_.header, *chunk);
      {
        const std::lock_guard lock(mutex_);
        chunk->done = true;
      }
      chunkDone_.notify_all();
    }
  }

  const ConverterOptions& o_;
  const Beta2007Grid* grid_;  // read only: one for every thread
  OutputWriter out_;
  std::FILE* err_;
  LineConverter converter_;  // the main thread's, for a held or single chunk
  std::size_t lineBound_;    // the most output a line adds beyond its own text
  unsigned workersWanted_ = 0;
  std::vector<std::thread> workers_;
  std::unique_ptr<Chunk> held_;
  std::deque<std::unique_ptr<Chunk>> inFlight_;  // in input order
  std::vector<std::unique_ptr<Chunk>> spare_;
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable chunkDone_;
  std::deque<Chunk*> todo_;
  bool stop_ = false;
  bool failed_ = false;
  std::size_t linesRead_ = 0;
  std::size_t linesFailed_ = 0;
  bool writeFailed_ = false;
  int writeError_ = 0;
};

int Usage(std::FILE* err, std::string_view message) {
  const std::string shown = ShownText(message);  // it may quote an argument
  std::fprintf(err, "%.*s: %s (see %.*s --help)\n", static_cast<int>(kProgram.size()),
               kProgram.data(), shown.c_str(), static_cast<int>(kProgram.size()), kProgram.data());
  return kExitUsage;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int RunConverter(const std::vector<std::string_view>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err) {
  std::string error;
  const auto options = ParseArguments(args, error);
  if (!options) return Usage(err, error);
  if (options->help) {
    std::fwrite(UsageText().data(), 1, UsageText().size(), out);
    return std::fflush(out) == 0 ? kExitConverted : kExitUsage;
  }
  if (options->version) {
    std::fprintf(out, "%.*s %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                 VERMATIK_VERSION);
    return std::fflush(out) == 0 ? kExitConverted : kExitUsage;
  }

  std::unique_ptr<Beta2007Grid> grid;
  const ConversionSettings& c = options->conversion;
  if (c.shift == DatumShift::Beta2007 && NeedsShift(c.from, c.to)) {
    grid = options->gridFile.empty() ? Beta2007Grid::Open(error)
                                     : Beta2007Grid::OpenFile(options->gridFile, error);
    if (!grid) {
      std::fprintf(err, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                   ShownText(error).c_str());  // it may quote the grid's file name
      return kExitUsage;
    }
  }

  // Every name is checked before the first line is written, so a misspelt name or a directory
  // costs no half-written output; regular files are then opened again one at a time, so that
  // any number of them can be converted. Anything else (a FIFO, a terminal) keeps the
  // descriptor that was checked: a second open would find a FIFO's writer gone with its bytes
  // and wait for another. A FIFO is not waited on here.
  std::vector<std::string> names = options->files;
  if (names.empty()) names.emplace_back("-");
  std::vector<int> kept(names.size(), -1);
  const auto closeKept = [&] {
    for (int& fd : kept) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  };
  const auto cannotOpen = [&](const std::string& name, int error) {
    closeKept();
    std::fprintf(err, "%.*s: cannot open %s: %s\n", static_cast<int>(kProgram.size()),
                 kProgram.data(), ShownText(name).c_str(), std::strerror(error));
    return kExitUsage;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "-") continue;
    const int fd = ::open(names[i].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotOpen(names[i], errno);
    struct stat status;
    const int error = ::fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    if (error != 0 || S_ISREG(status.st_mode)) {
      ::close(fd);
      if (error != 0) return cannotOpen(names[i], error);
      continue;
    }
    // Read as any pipe is: blocking, waiting for its writer.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    kept[i] = fd;
  }

  Pipeline pipeline(*options, grid.get(), out, err);
  const auto writeFailed = [&] {
    closeKept();
    const int error = pipeline.WriteError() != 0 ? pipeline.WriteError() : errno;
    std::fprintf(err, "%.*s: cannot write the output: %s\n", static_cast<int>(kProgram.size()),
                 kProgram.data(), std::strerror(error));
    return kExitUsage;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::unique_ptr<std::FILE, FileCloser> file;
    if (kept[i] >= 0) {
      file.reset(::fdopen(kept[i], "rb"));
      if (!file) return cannotOpen(name, errno);
      kept[i] = -1;  // the stream closes it
    } else if (name != "-") {
      file.reset(std::fopen(name.c_str(), "rb"));
      if (!file) {
        const int error = errno;
        if (!pipeline.Finish()) return writeFailed();
        return cannotOpen(name, error);
      }
    }
    if (!pipeline.Run(file ? file.get() : in, name)) {
      closeKept();
      return kExitUsage;
    }
    if (pipeline.WriteFailed()) return writeFailed();
  }
  if (!pipeline.Finish() || std::fflush(out) != 0 || std::ferror(out) != 0) return writeFailed();
  if (!pipeline.AnyFailed()) return kExitConverted;
  // The count, last, so that a few failed lines among millions are not lost in the output.
  std::fprintf(err, "%.*s: %zu of %zu line%s failed\n", static_cast<int>(kProgram.size()),
               kProgram.data(), pipeline.LinesFailed(), pipeline.LinesRead(),
               pipeline.LinesRead() == 1 ? "" : "s");
  return kExitLinesFailed;
}

}  // namespace vermatik
