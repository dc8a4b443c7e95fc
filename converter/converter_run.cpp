#include "converter/converter_run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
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

// The input goes to the workers in blocks of whole lines of about this size; a file of one
// block is converted on the main thread alone, so a short run starts no thread.
constexpr std::size_t kChunkBytes = 1 << 16;
// What a line's output may hold beyond its own text and separators (numbers, marks, line end),
// and more separators than any output line has: a block holds no more lines than let its
// output grow to kChunkOutputBytes, so a long --sep makes blocks of fewer lines, not blocks of
// more memory. A line has at least one byte, its line end, so the bytes bound the lines: with
// the default separator that bound is about kChunkBytes, and ordinary lines' output stays far
// below it (some 60 KiB).
constexpr std::size_t kLineOutputBytes = 128;
constexpr std::size_t kMostSeparators = 8;
constexpr std::size_t kChunkOutputBytes = 1 << 23;
// Workers for every core the run may use (the main thread only reads and writes); beyond this
// many the memory of the chunks in flight, not the cores, would set the bound.
constexpr unsigned kMaxWorkers = 32;
// Chunks in flight per worker: enough to keep every worker busy, and memory bounded.
constexpr std::size_t kChunksPerWorker = 3;
// Chunks read before the workers get them (sooner where the input pauses): about one read.
constexpr std::size_t kChunksHandedTogether = 4;

// A failed line: where its output ends in the chunk's output, its place among the chunk's
// lines, and why. Its message is made when it is written, once the line's number is known.
struct FailedLine {
  std::size_t outputEnd;
  std::size_t index;
  std::string reason;
};

// One block of whole lines and what became of it. A worker writes only `out`, `failed`, `count`
// and `done`, the main thread reads them only once `done` is set; the alignment keeps the
// chunks' fields off each other's cache lines.
struct alignas(64) Chunk {
  std::size_t stream = 0;  // which input the lines come from, counted from 1
  std::string_view name;   // its name, for the messages
  std::string lines;       // the block, with its line ends
  std::size_t header = 0;  // lines at its start that are the stream's header
  // The stream's number of its first line, where the main thread knows it (the stream's
  // first block, and those that hold header lines); 0 elsewhere.
  std::size_t firstLine = 0;
  bool overlong = false;  // one line too long to read, cut
  std::size_t count = 0;  // its lines, once converted
  std::string out;
  std::vector<FailedLine> failed;
  bool done = false;

  void Clear() {
    lines.clear();
    header = 0;
    firstLine = 0;
    overlong = false;
    count = 0;
    out.clear();
    failed.clear();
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

// Finds the lines of `block` and converts them onto the chunk's output, counting them; the
// first `header` pass as header lines.
void ConvertBlock(LineConverter& converter, std::string_view block, bool overlong,
                  std::size_t header, Chunk& chunk) {
  if (overlong) {
    converter.AppendOverlong(chunk.out);
    chunk.failed.push_back({chunk.out.size(), 0, "line longer than 1 MiB"});
    chunk.count = 1;
    return;
  }
  LineSplitter lines(block);
  std::string_view line;
  std::size_t index = 0;
  for (; lines.Next(line); ++index) {
    // Excel's byte order mark, before a stream's first line.
    if (index == 0 && chunk.firstLine == 1) line = WithoutByteOrderMark(line);
    if (index < header) {
      converter.AppendHeader(line, chunk.firstLine + index, chunk.out);
    } else if (ConversionFault fault = converter.Convert(line, chunk.out)) {
      chunk.failed.push_back({chunk.out.size(), index, std::move(fault.reason)});
    }
  }
  chunk.count = index;
}

// How many of the first `most` lines of a block there are.
std::size_t CountLines(std::string_view block, std::size_t most) {
  LineSplitter lines(block);
  std::string_view line;
  std::size_t n = 0;
  while (n < most && lines.Next(line)) ++n;
  return n;
}

// The cores this process may run on: a run held to one core (taskset, a container's CPU set)
// gains nothing from worker threads, only their hand-over.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Reads the streams in blocks of whole lines and converts them on worker threads (each with
// its own converter and its own copy of the options; the grid is read only and shared). The
// worker that finishes the oldest chunk in flight writes it, and every later one finished by
// then, in their order: the main thread only reads and hands out blocks.
class Pipeline {
 public:
  Pipeline(const ConverterOptions& o, const Beta2007Grid* grid, std::FILE* out, std::FILE* err)
      : o_(o),
        grid_(grid),
        out_(out),
        err_(err),
        converter_(o, grid),
        blockBytes_(std::max<std::size_t>(
            1, std::min(kChunkBytes, kChunkOutputBytes / (kLineOutputBytes +
                                                          kMostSeparators * o.separator.size())))) {
    const unsigned cores = UsableCores();
    workersWanted_ = cores > 1 ? std::min(cores, kMaxWorkers) : 0;
  }

  ~Pipeline() { Stop(); }

  // Converts one stream; false when it could not be read to its end (what was read is
  // written, then the message).
  bool Run(std::FILE* in, std::string_view name) {
    ++stream_;
    name_ = name;
    if (workersWanted_ == 0) return RunHere(in);
    LineReader reader(in);
    // Whoever writes into a pipe and waits gets every answer so far before the next read:
    // the workers write each chunk as they finish it, so only a chunk held here waits for the
    // main thread. A pause in a fast pipe thus does not stop the workers.
    reader.BeforeWait([&] {
      Hand();
      if (workers_.empty()) {
        Drain();
        Flush();
      }
    });
    std::string_view block;
    const std::size_t header = static_cast<std::size_t>(o_.header);
    std::size_t headerLeft = header;
    bool first = true;
    // After a failed write nothing more can reach the output: the input is not read on.
    while (!WriteFailed() && reader.NextBlock(block, blockBytes_)) {
      std::unique_ptr<Chunk> chunk = Fresh();
      chunk->lines.assign(block);
      chunk->overlong = reader.Overlong();
      // Every line before this block was a header line, or there was none.
      if (first || headerLeft > 0) chunk->firstLine = header - headerLeft + 1;
      first = false;
      if (headerLeft > 0) {
        chunk->header = chunk->overlong ? 1 : CountLines(block, headerLeft);
        headerLeft -= chunk->header;
      }
      Submit(std::move(chunk));
    }
    const int error = errno;  // before the writing below can change it
    Hand();
    return !reader.Failed() || ReadFailed(error);
  }

  // Writes what is still in flight; false when the output could not be written.
  bool Finish() {
    Drain();
    return !writeFailed_;
  }

  // Each of these once Finish (or a failed Run) has drained the chunks in flight.
  bool AnyFailed() const { return linesFailed_ > 0; }
  // Lines of every stream written so far, and those of them that failed.
  std::size_t LinesRead() const { return linesRead_; }
  std::size_t LinesFailed() const { return linesFailed_; }
  bool WriteFailed() const { return writeFailed_; }
  // errno of the first failed write, 0 while none failed.
  int WriteError() const { return writeError_; }

 private:
  // Without workers each block is converted as it is read, straight from the reader's buffer,
  // and written: no copy of the input.
  bool RunHere(std::FILE* in) {
    LineReader reader(in);
    reader.BeforeWait([&] { Flush(); });
    std::unique_ptr<Chunk> chunk = std::make_unique<Chunk>();
    std::string_view block;
    std::size_t lines = 0;
    std::size_t headerLeft = static_cast<std::size_t>(o_.header);
    while (!writeFailed_ && reader.NextBlock(block, kChunkBytes)) {
      chunk->Clear();
      chunk->stream = stream_;
      chunk->name = name_;
      chunk->firstLine = lines + 1;
      const bool overlong = reader.Overlong();
      ConvertBlock(converter_, block, overlong,
                   overlong ? std::min<std::size_t>(headerLeft, 1) : headerLeft, *chunk);
      headerLeft -= std::min(headerLeft, chunk->count);
      lines += chunk->count;
      Write(*chunk);
    }
    const int error = errno;
    return !reader.Failed() || ReadFailed(error);
  }

  // What was read is written, then the message; always false.
  bool ReadFailed(int error) {
    Drain();
    const std::string shown = ShownText(name_);
    std::fprintf(err_, "%.*s: %s: read error after line %zu: %s\n",
                 static_cast<int>(kProgram.size()), kProgram.data(), shown.c_str(),
                 writtenStream_ == stream_ ? streamLines_ : 0, std::strerror(error));
    return false;
  }

  std::unique_ptr<Chunk> Fresh() {
    std::unique_ptr<Chunk> chunk;
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        chunk = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (chunk) {
      chunk->Clear();
    } else {
      chunk = std::make_unique<Chunk>();
    }
    chunk->stream = stream_;
    chunk->name = name_;
    return chunk;
  }

  // Chunks go to the workers a few at a time: waking a worker costs the waker a system call
  // (tens of microseconds on a virtual machine), and the main thread's time sets the pace.
  // The woken worker wakes the next while work is left.
  void Submit(std::unique_ptr<Chunk> chunk) {
    pending_.push_back(std::move(chunk));
    if (pending_.size() >= kChunksHandedTogether) Hand();
  }

  void Hand() {
    if (pending_.empty()) return;
    std::size_t next = 0;
    if (workers_.empty() && workersWanted_ > 0) {
      // The first chunk waits: a file that fits in it is converted here, with no thread.
      if (!held_) {
        held_ = std::move(pending_[next++]);
        if (next == pending_.size()) {
          pending_.clear();
          return;
        }
      }
      Start();
    }
    if (workers_.empty()) {
      // No thread could be started: every chunk is converted here, in its order.
      if (held_) ConvertHere(std::move(held_));
      for (; next < pending_.size(); ++next) ConvertHere(std::move(pending_[next]));
      pending_.clear();
      return;
    }
    std::unique_lock lock(mutex_);
    const auto room = [&] { return inFlight_.size() < kChunksPerWorker * workers_.size(); };
    const auto put = [&](std::unique_ptr<Chunk>& c) {
      if (!room()) {
        // What was put already must be converted for room to come.
        workAvailable_.notify_one();
        progress_.wait(lock, room);
      }
      todo_.push_back(c.get());
      inFlight_.push_back(std::move(c));
    };
    if (held_) put(held_);
    for (; next < pending_.size(); ++next) put(pending_[next]);
    pending_.clear();
    lock.unlock();
    workAvailable_.notify_one();
  }

  void ConvertHere(std::unique_ptr<Chunk> chunk) {
    ConvertBlock(converter_, chunk->lines, chunk->overlong, chunk->header, *chunk);
    Write(*chunk);
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(chunk));
  }

  // Every chunk converted and written.
  void Drain() {
    Hand();
    if (held_) ConvertHere(std::move(held_));
    // The last chunk may still be being written after it left inFlight_.
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [&] { return inFlight_.empty() && !writing_; });
  }

  // With the lock held: writes the oldest chunks in flight while they are done, unless another
  // thread is writing already (it then writes this one too). The lock is let go while writing.
  void WriteDone(std::unique_lock<std::mutex>& lock) {
    if (writing_) return;
    writing_ = true;
    while (!inFlight_.empty() && inFlight_.front()->done) {
      std::unique_ptr<Chunk> chunk = std::move(inFlight_.front());
      inFlight_.pop_front();
      lock.unlock();
      Write(*chunk);
      lock.lock();
      spare_.push_back(std::move(chunk));
    }
    writing_ = false;
    progress_.notify_all();
  }

  // The chunk's output, each failed line's message after it. Once a write failed, nothing more
  // is written: no lines, and no messages about lines that never reach the output. One thread
  // at a time: the main thread without workers, else the worker that holds writing_.
  void Write(const Chunk& chunk) {
    if (writeFailed_) return;
    if (chunk.stream != writtenStream_) {
      writtenStream_ = chunk.stream;
      streamLines_ = 0;
    }
    std::size_t pos = 0;
    for (const FailedLine& f : chunk.failed) {
      ++linesFailed_;
      Put(chunk.out.data() + pos, f.outputEnd - pos);
      pos = f.outputEnd;
      // Standard error is unbuffered: what went before on standard output goes out first, so
      // 2>&1 keeps each message after its line.
      Flush();
      if (writeFailed_) return;
      const std::string message = Message(chunk.name, streamLines_ + f.index + 1, f.reason);
      std::fwrite(message.data(), 1, message.size(), err_);
    }
    Put(chunk.out.data() + pos, chunk.out.size() - pos);
    streamLines_ += chunk.count;
    linesRead_ += chunk.count;
  }

  void Flush() {
    if (!writeFailed_ && !out_.Flush()) Failed();
  }

  void Put(const char* data, std::size_t size) {
    if (!writeFailed_ && !out_.Write(data, size)) Failed();
  }

  void Failed() {
    writeError_ = out_.Error();
    writeFailed_ = true;
  }

  // As many workers as the system lets start (a limit on processes or threads may allow
  // fewer, or none); none started leaves the work to the main thread.
  void Start() {
    try {
      for (unsigned i = 0; i < workersWanted_; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
    if (workers_.empty()) workersWanted_ = 0;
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
    // The worker's own options, on its own stack: what it reads for every line shares no cache
    // line with anything the main thread writes (shared, that made half the runs slow).
    const ConverterOptions options = o_;
    LineConverter converter(options, grid_);
    std::unique_lock lock(mutex_);
    for (;;) {
      workAvailable_.wait(lock, [&] { return stop_ || !todo_.empty(); });
      if (todo_.empty()) return;
      Chunk* chunk = todo_.front();
      todo_.pop_front();
      // More work waiting wakes the next worker.
      const bool more = !todo_.empty();
      lock.unlock();
      if (more) workAvailable_.notify_one();
      ConvertBlock(converter, chunk->lines, chunk->overlong, chunk->header, *chunk);
      lock.lock();
      chunk->done = true;
      WriteDone(lock);
    }
  }

  const ConverterOptions& o_;
  const Beta2007Grid* grid_;  // read only: one for every thread
  OutputWriter out_;
  std::FILE* err_;
  LineConverter converter_;  // the main thread's, for a held or single chunk
  std::size_t blockBytes_;   // the most input bytes a chunk takes
  unsigned workersWanted_ = 0;
  std::vector<std::thread> workers_;
  std::unique_ptr<Chunk> held_;
  std::vector<std::unique_ptr<Chunk>> pending_;  // read, not yet handed to the workers
  // Under mutex_: the chunks in flight in input order, those waiting for a worker, the spare
  // ones, whether a worker is writing, and the end of the run.
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable progress_;  // chunks written: room in flight, or all of them
  std::deque<std::unique_ptr<Chunk>> inFlight_;
  std::deque<Chunk*> todo_;
  std::vector<std::unique_ptr<Chunk>> spare_;
  bool writing_ = false;
  bool stop_ = false;
  std::size_t stream_ = 0;  // the input being read, counted from 1
  std::string_view name_;   // its name
  // The writer's (one thread at a time, handed on under mutex_): the output and its counts.
  std::size_t writtenStream_ = 0;  // the input whose lines were written last
  std::size_t streamLines_ = 0;    // its lines written so far
  std::size_t linesRead_ = 0;
  std::size_t linesFailed_ = 0;
  std::atomic<bool> writeFailed_ = false;  // the main thread stops reading on it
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
