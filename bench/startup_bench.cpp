// Start-up benchmark: the time from launching a program to the first frame its main window puts
// on the X server, and to the complete window (the last drawing before the window falls quiet:
// every control drawn), and the program's peak resident memory. Two programs are run alternately
// (A B, B A, A B, ...) so that a drift of the machine touches both alike.
//
//   zelvane_startup_bench [--runs N] [--warmup N] [--settle MS] [--quiet MS] [--override-redirect]
//                         NAME=COMMAND NAME=COMMAND
//
// A COMMAND is a program, or a program and its arguments separated by spaces (no quoting), looked
// up in PATH when it has no slash: "timeout 60 /usr/lib/wine/wine64 zelvane.exe" runs a Windows
// program under Wine, whose windows are X windows too (the caller keeps Wine's server running, so
// that each run starts as a warm program does). A Wine that does not leave its windows to a window
// manager makes them override-redirect: --override-redirect watches those windows too, which
// otherwise count as a program's menus and tooltips.
//
// The measurement happens outside the programs, on the X server named by DISPLAY, which must
// show nothing else (an Xvfb of its own): the bench watches the root window for new top-level
// windows, asks the DAMAGE extension to report every drawing into each, and takes the first
// report on a mapped one as the first frame (Qt windows have no background, so mapping alone
// draws nothing). The complete window is the last report before the first pause of --quiet
// milliseconds (default 100) after the first frame: a window drawn in parts (Wine flushes what
// is drawn so far, then the rest) is complete once nothing more comes, and a caret's blinking
// (every 500 ms) starts after such a pause. After the frame the program runs on for a settling
// time (at least until that pause has been seen), so that work it defers past its first frame
// counts in its memory, and is then ended with SIGTERM; its peak resident set comes from wait4.
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Program {
  std::string name;
  std::vector<std::string> words;  // the program and its arguments
};

std::vector<std::string> SplitWords(const std::string& command) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while ((start = command.find_first_not_of(' ', start)) != std::string::npos) {
    const std::size_t end = std::min(command.find(' ', start), command.size());
    words.push_back(command.substr(start, end - start));
    start = end;
  }
  return words;
}

struct Sample {
  double mapMs = 0;       // launch to the main window's MapNotify
  double frameMs = 0;     // launch to the first drawing into the mapped window
  double completeMs = 0;  // launch to the last drawing before the window fell quiet
  long peakRssKb = 0;
};

// Watches the root window of the display for top-level windows and their first drawing.
class FrameWatcher {
 public:
  explicit FrameWatcher(bool overrideRedirect) : overrideRedirect_(overrideRedirect) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) Fail("cannot connect to the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) Fail("the X server has no DAMAGE extension");
    damageNotify_ = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    // The extension answers nothing before its version has been negotiated.
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      std::free(error);
      Fail("cannot watch the root window");
    }
  }
  FrameWatcher(const FrameWatcher&) = delete;
  FrameWatcher& operator=(const FrameWatcher&) = delete;
  ~FrameWatcher() { xcb_disconnect(connection_); }

  // Starts a new run: forgets the windows of the previous one.
  void Reset() {
    windows_.clear();
    mapped_.clear();
    mapMs_.reset();
    drawn_.clear();
  }

  // Handles the events that have arrived; returns the time of the first frame once seen.
  std::optional<double> Drain() {
    std::optional<double> frame;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      const double now = NowMs();
      const std::uint8_t type = event->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent == root_ && (overrideRedirect_ || created->override_redirect == 0)) {
          windows_.insert(created->window);
          xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                            XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
          xcb_flush(connection_);
        }
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (windows_.contains(mapped->window)) {
          mapped_.insert(mapped->window);
          if (!mapMs_) mapMs_ = now;
        }
      } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        windows_.erase(destroyed->window);
        mapped_.erase(destroyed->window);
      } else if (type == damageNotify_) {
        const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (mapped_.contains(damaged->drawable)) {
          if (!frame && drawn_.empty()) frame = now;
          drawn_.push_back(now);
        }
      }
      // Errors (type 0) come from windows that vanished before their damage object was made.
      std::free(event);
    }
    if (xcb_connection_has_error(connection_) != 0) Fail("the X connection broke");
    return frame;
  }

  // Waits for X events for at most `ms` milliseconds.
  void Wait(double ms) {
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&fd, 1, std::max(0, static_cast<int>(ms)));
  }

  std::optional<double> MapMs() const { return mapMs_; }
  // The last drawing before the first pause of `quietMs` after the first frame, once that pause
  // has passed by `now`.
  std::optional<double> CompleteMs(double quietMs, double now) const {
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      const double next = i + 1 < drawn_.size() ? drawn_[i + 1] : now;
      if (next - drawn_[i] >= quietMs) return drawn_[i];
    }
    return std::nullopt;
  }
  bool HasWindows() const { return !windows_.empty(); }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "zelvane_startup_bench: %s\n", what);
    std::exit(1);
  }

  bool overrideRedirect_ = false;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  std::uint8_t damageNotify_ = 0;
  std::set<xcb_window_t> windows_;
  std::set<xcb_window_t> mapped_;
  std::optional<double> mapMs_;
  std::vector<double> drawn_;  // the times of the drawings into mapped windows, in order
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "zelvane_startup_bench: %s\n", what.c_str());
  std::exit(1);
}

Sample RunOnce(FrameWatcher& watcher, const Program& program, double settleMs, double quietMs) {
  // Generous: a Windows program under an emulated Wine takes seconds.
  constexpr double kTimeoutMs = 60000;
  watcher.Reset();
  watcher.Drain();

  std::vector<char*> argv;
  for (const std::string& word : program.words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const double start = NowMs();
  const int spawned = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) Fail("cannot start " + program.words[0] + ": " + std::strerror(spawned));

  std::optional<double> frame;
  while (!frame) {
    if (NowMs() - start > kTimeoutMs) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      Fail(program.name + ": no frame within 60 s");
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      Fail(program.name + ": exited before its first frame (status " + std::to_string(status) +
           ")");
    }
    watcher.Wait(50);
    frame = watcher.Drain();
  }

  Sample sample;
  sample.frameMs = *frame - start;
  sample.mapMs = watcher.MapMs().value_or(*frame) - start;

  // Settle: keep the connection drained while the program finishes its deferred work and its
  // drawing, until the window has fallen quiet.
  const double settleEnd = NowMs() + settleMs;
  std::optional<double> complete;
  for (double now = NowMs(); now < settleEnd || !complete; now = NowMs()) {
    if (now - start > kTimeoutMs) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      Fail(program.name + ": its window did not fall quiet within 60 s");
    }
    watcher.Wait(std::max(1.0, settleEnd - now));
    watcher.Drain();
    complete = watcher.CompleteMs(quietMs, NowMs());
  }
  sample.completeMs = *complete - start;
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Fail("wait4 failed: " + std::string(strerror(errno)));
  sample.peakRssKb = usage.ru_maxrss;

  // Let the server take the windows down before the next run starts.
  const double deadline = NowMs() + 2000;
  while (watcher.HasWindows() && NowMs() < deadline) {
    watcher.Wait(20);
    watcher.Drain();
  }
  return sample;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The 90% interval of the median of `values`, by resampling them with replacement (a fixed seed:
// the same samples give the same interval). The runs of one program under Wine spread by about
// 8%, so the interval tells how far a median ratio can be trusted.
std::pair<double, double> MedianInterval(const std::vector<double>& values) {
  constexpr int kResamples = 2000;
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  std::vector<double> medians;
  std::vector<double> resample(values.size());
  for (int i = 0; i < kResamples; ++i) {
    for (double& value : resample) value = values[pick(random)];
    medians.push_back(Median(resample));
  }
  return {Quantile(medians, 0.05), Quantile(medians, 0.95)};
}

int ParseCount(const char* text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000) {
    Fail(std::string(option) + " needs a whole number, not '" + text + "'");
  }
  return static_cast<int>(value);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: zelvane_startup_bench [--runs N] [--warmup N] [--settle MS] [--quiet MS] "
               "[--override-redirect] "
               "NAME=COMMAND NAME=COMMAND\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  int warmup = 3;
  int settleMs = 300;
  int quietMs = 100;
  bool overrideRedirect = false;
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--override-redirect") {
      overrideRedirect = true;
    } else if ((arg == "--runs" || arg == "--warmup" || arg == "--settle" || arg == "--quiet") &&
               i + 1 < argc) {
      const int value = ParseCount(argv[++i], arg.c_str());
      (arg == "--runs"     ? runs
       : arg == "--warmup" ? warmup
       : arg == "--settle" ? settleMs
                           : quietMs) = value;
    } else if (const auto eq = arg.find('='); eq != std::string::npos && eq > 0) {
      std::vector<std::string> words = SplitWords(arg.substr(eq + 1));
      if (words.empty()) Usage();
      programs.push_back({arg.substr(0, eq), std::move(words)});
    } else {
      Usage();
    }
  }
  if (programs.size() != 2 || runs < 1 || quietMs < 1) Usage();

  // Qt programs draw on this display through Qt's X11 platform.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  FrameWatcher watcher(overrideRedirect);

  std::vector<Sample> samples[2];
  for (int round = 0; round < warmup + runs; ++round) {
    for (int k = 0; k < 2; ++k) {
      const std::size_t which = static_cast<std::size_t>((round % 2 == 0) ? k : 1 - k);
      const Sample sample = RunOnce(watcher, programs[which], settleMs, quietMs);
      if (round >= warmup) samples[which].push_back(sample);
    }
  }

  // One line per program: name, runs, then the medians and spread of both points.
  std::printf("%-10s %5s %9s %9s %9s %9s %12s %11s %9s %9s\n", "program", "runs", "frame_ms",
              "p10_ms", "p90_ms", "map_ms", "peak_rss_kb", "complete_ms", "p10_ms", "p90_ms");
  double frameMedian[2];
  double completeMedian[2];
  double rssMedian[2];
  for (std::size_t k = 0; k < 2; ++k) {
    std::vector<double> frames, completes, maps, rss;
    for (const Sample& s : samples[k]) {
      frames.push_back(s.frameMs);
      completes.push_back(s.completeMs);
      maps.push_back(s.mapMs);
      rss.push_back(static_cast<double>(s.peakRssKb));
    }
    frameMedian[k] = Median(frames);
    completeMedian[k] = Median(completes);
    rssMedian[k] = Median(rss);
    std::printf("%-10s %5zu %9.2f %9.2f %9.2f %9.2f %12.0f %11.2f %9.2f %9.2f\n",
                programs[k].name.c_str(), frames.size(), frameMedian[k], Quantile(frames, 0.1),
                Quantile(frames, 0.9), Median(maps), rssMedian[k], completeMedian[k],
                Quantile(completes, 0.1), Quantile(completes, 0.9));
  }
  // The two runs of a round ran back to back: the median of their ratios is the least touched by
  // a change of the machine's load during the benchmark.
  std::vector<double> paired, pairedComplete;
  for (std::size_t i = 0; i < samples[0].size(); ++i) {
    paired.push_back(samples[0][i].frameMs / samples[1][i].frameMs);
    pairedComplete.push_back(samples[0][i].completeMs / samples[1][i].completeMs);
  }
  const auto [pairedLow, pairedHigh] = MedianInterval(paired);
  const auto [completeLow, completeHigh] = MedianInterval(pairedComplete);
  std::printf(
      "ratio      %s/%s frame %.3f paired %.3f peak_rss %.3f complete %.3f paired_complete %.3f "
      "paired_interval %.3f %.3f paired_complete_interval %.3f %.3f\n",
      programs[0].name.c_str(), programs[1].name.c_str(), frameMedian[0] / frameMedian[1],
      Median(paired), rssMedian[0] / rssMedian[1], completeMedian[0] / completeMedian[1],
      Median(pairedComplete), pairedLow, pairedHigh, completeLow, completeHigh);
  return 0;
}
