#include "render/render_workers.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace velka {

namespace {

volatile sig_atomic_t quit_asked = 0;
extern "C" void OnQuit(int) { quit_asked = 1; }

// What a worker leaves for the program, in memory shared with it.
struct WorkerReport {
  std::atomic<int64_t> read{0};  // samples read so far
  int64_t columns = -1;          // columns made, when done
  bool failed = false;           // its rows or columns could not all be written
  std::atomic<int> walked{0};    // 1: columns and failed are set
};

// The work after the walk, in the same shared memory: the program says go
// (or stop) once every stretch is walked.
enum : int { kWait = 0, kGo = 1, kStop = 2 };
struct AfterControl {
  std::atomic<int> state{kWait};
  int64_t columns = 0;
  int items = 0;
  std::atomic<int> next{0};      // the next item to take
  std::atomic<int> finished{0};  // items done
};

// A short wait is spent looking, a long one asleep. The program looks for
// longer (the workers end their stretches at about the same time, and it
// keeps a core anyway); a worker soon leaves its core to others.
constexpr int64_t kProgramLookNanoseconds = 2'000'000;
constexpr int64_t kWorkerLookNanoseconds = 50'000;

// A hint to the core that this is a spin wait (none where there is no such
// instruction).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Until `ready` says so, looking for `look` ns, then asleep on `word` while
// it holds `value` (10 ms at a time; `awake` says whether to go on: when it
// says no, the wait ends there).
template <typename Ready, typename Awake>
void WaitFor(int64_t look, std::atomic<int>* word, int value, Ready ready, Awake awake) {
  const int64_t until = Now() + look;
  while (!ready()) {
    if (Now() < until) {
      SpinPause();
      continue;
    }
    if (!awake()) return;
    const timespec ten_ms{0, 10'000'000};
    syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAIT, value, &ten_ms, nullptr, 0);
  }
}

void TakeItems(AfterControl* control, const AfterWalk& after) {
  for (int item = control->next.fetch_add(1); item < control->items; item = control->next.fetch_add(1)) {
    after.work(item);
    control->finished.fetch_add(1, std::memory_order_release);
  }
}

struct Worker {
  pid_t pid = -1;
  std::FILE* rows = nullptr;  // its CSV rows
  bool done = false;      // ended and waited for
  bool reported = false;  // said it is done (it then only ends)
};

// Every worker that has not said it is done is stopped and waited for; one
// that has is only reaped if it has ended already: the rest of its end is
// the system's, and need not hold up the picture.
void StopAll(std::vector<Worker>& workers) {
  for (Worker& w : workers)
    if (w.pid > 0 && !w.done && !w.reported) kill(w.pid, SIGKILL);
  for (Worker& w : workers) {
    if (w.pid <= 0 || w.done) continue;
    if (w.reported) {
      int status = 0;
      waitpid(w.pid, &status, WNOHANG);
      continue;
    }
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    w.done = true;
  }
}

// The cores a worker may start on: those the program may run on but its
// own, so that no worker starts behind the program (which walks the first
// stretch itself) and waits there until the system moves it. The system
// still chooses among the rest, so a core busy with another program is
// passed by. False when there is no other core.
bool CoresButOwn(const cpu_set_t& allowed, cpu_set_t* others) {
  *others = allowed;
  const int own = sched_getcpu();
  if (own >= 0 && CPU_ISSET(own, others)) CPU_CLR(own, others);
  return CPU_COUNT(others) > 0 && CPU_COUNT(others) < CPU_COUNT(&allowed);
}

void CloseRows(std::vector<Worker>& workers) {
  for (Worker& w : workers)
    if (w.rows != nullptr) std::fclose(w.rows);
}

// The worker's whole life: its stretch, then out without the program's
// exit handlers (the files it shares with the program are the program's).
[[noreturn]] void RunWorker(const BlockPlan& plan, const Stretch& stretch, const StreamReader& read,
                            ColumnStore* store, std::FILE* rows, WorkerReport* report, int done, int after_done,
                            const cpu_set_t* allowed, const AfterWalk* after, AfterControl* control) {
  const pid_t program = getppid();
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The program has kept it off the program's own core; after its first
  // block it may go anywhere again.
  bool placed = allowed != nullptr;
  const int64_t from = stretch.first_block == 0 ? 0 : stretch.first_block * plan.block;
  const int64_t columns = WalkBlocks(plan, stretch, read, store, false, rows, [&](int64_t at) {
    report->read.store(std::max<int64_t>(0, at - from), std::memory_order_relaxed);
    if (placed) sched_setaffinity(0, sizeof *allowed, allowed);
    placed = false;
    return true;
  });
  const bool written = rows == nullptr || (std::fflush(rows) == 0 && std::ferror(rows) == 0);
  report->columns = columns;
  report->failed = !written || store->Failed();
  report->walked.store(1, std::memory_order_release);
  // One byte: done. The program need not wait for this process to end.
  const char one = 1;
  while (write(done, &one, 1) < 0 && errno == EINTR) {
  }
  // Closed, so that the end of the pipe still tells the program that a
  // worker ended without its byte while this one waits.
  close(done);
  if (after != nullptr) {
    // Then the work after the walk, when the program says go; a byte on a
    // pipe of its own when it is done. A program that is gone says nothing
    // more.
    if (after->prepare) after->prepare();
    WaitFor(
        kWorkerLookNanoseconds, &control->state, kWait,
        [&] { return control->state.load(std::memory_order_acquire) != kWait; }, [&] { return getppid() == program; });
    if (control->state.load(std::memory_order_acquire) == kGo) {
      store->SetColumns(static_cast<int>(control->columns));
      TakeItems(control, *after);
      while (write(after_done, &one, 1) < 0 && errno == EINTR) {
      }
    }
  }
  _exit(report->failed ? 1 : 0);
}

}  // namespace

bool WalkSideBySide(const BlockPlan& plan, const std::vector<Stretch>& stretches, const StreamReader& read,
                    ColumnStore* store, std::FILE* csv, const std::function<void(int64_t)>& progress,
                    std::string* error, const AfterWalk* after) {
  const size_t n = stretches.size();
  const size_t shared_bytes = sizeof(WorkerReport) * n + sizeof(AfterControl);
  void* shared = mmap(nullptr, shared_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    *error = "cannot start the render's workers: " + std::string(std::strerror(errno));
    return false;
  }
  WorkerReport* reports = static_cast<WorkerReport*>(shared);
  for (size_t i = 0; i < n; ++i) new (&reports[i]) WorkerReport;
  AfterControl* control = new (&reports[n]) AfterControl;
  std::vector<Worker> workers(n);
  // Ctrl+C and SIGTERM reach the workers too (one process group); the
  // program stops the rest and leaves no file. The handlers in force before
  // come back at the end.
  quit_asked = 0;
  struct sigaction on_quit {}, old_int {}, old_term {};
  on_quit.sa_handler = OnQuit;
  sigemptyset(&on_quit.sa_mask);
  sigaction(SIGINT, &on_quit, &old_int);
  sigaction(SIGTERM, &on_quit, &old_term);
  // Signals wait while the workers start, so that each worker's own
  // default handling is in place before one can reach it.
  sigset_t quit, previous;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  sigprocmask(SIG_BLOCK, &quit, &previous);
  PrepareSharedTables();
  std::fflush(nullptr);
  // A byte from each worker that is done; the end of the pipe before all
  // came says that one ended without it.
  int done[2] = {-1, -1};
  int after_done[2] = {-1, -1};  // the same for the work after the walk
  bool ok = pipe2(done, O_CLOEXEC) == 0 && (after == nullptr || pipe2(after_done, O_CLOEXEC) == 0);
  if (!ok) *error = "cannot start the render's workers: " + std::string(std::strerror(errno));
  cpu_set_t allowed;
  const bool placed = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
  cpu_set_t others;
  const bool apart = placed && CoresButOwn(allowed, &others);
  // The program walks the first stretch itself; a worker each the others.
  for (size_t i = 1; i < n && ok; ++i) {
    if (csv != nullptr && (workers[i].rows = std::tmpfile()) == nullptr) {
      *error = "cannot start the render's workers: no temporary file: " + std::string(std::strerror(errno));
      ok = false;
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      if (after_done[0] >= 0) close(after_done[0]);
      RunWorker(plan, stretches[i], read, store, workers[i].rows, &reports[i], done[1], after_done[1],
                apart ? &allowed : nullptr, after, control);
    }
    if (pid < 0) {
      *error = "cannot start the render's workers: " + std::string(std::strerror(errno));
      ok = false;
      break;
    }
    workers[i].pid = pid;
    if (apart) sched_setaffinity(pid, sizeof others, &others);
  }
  if (done[1] >= 0) close(done[1]);
  if (after_done[1] >= 0) close(after_done[1]);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  workers[0].done = true;
  auto read_so_far = [&] {
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) total += reports[i].read.load(std::memory_order_relaxed);
    return total;
  };
  if (ok) {
    // Its rows are the CSV's first; a quit request stops it at the next block.
    reports[0].columns = WalkBlocks(plan, stretches[0], read, store, false, csv, [&](int64_t at) {
      reports[0].read.store(at, std::memory_order_relaxed);
      if (progress) progress(read_so_far());
      return quit_asked == 0;
    });
    if (quit_asked != 0) {
      *error = "interrupted: nothing written";
      ok = false;
    }
  }

  // A byte from each worker that is done; false when one ended without it
  // or the program was asked to quit (`error` then says which).
  bool ended_early = false;  // a worker ended without saying it was done
  auto wait_bytes = [&](int pipe_end, size_t wanted) {
    size_t finished = 0;
    while (finished < wanted) {
      if (quit_asked != 0) {
        *error = "interrupted: nothing written";
        return false;
      }
      // With a progress bar, a look at the workers every 50 ms; without, a
      // wait for the next byte (a signal ends the wait too).
      if (progress) {
        pollfd ready{pipe_end, POLLIN, 0};
        const int events = poll(&ready, 1, 50);
        progress(read_so_far());
        if (events == 0 || (events < 0 && errno == EINTR)) continue;
      }
      char bytes[64];
      const ssize_t got = ::read(pipe_end, bytes, std::min(sizeof bytes, wanted - finished));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ended_early = true;
        return false;
      }
      finished += static_cast<size_t>(got);
    }
    return true;
  };
  // Who ended without a word, and how.
  auto find_lost = [&] {
    for (size_t i = 1; ok && i < n; ++i) {
      if (workers[i].pid <= 0) continue;
      int status = 0;
      while (waitpid(workers[i].pid, &status, 0) < 0 && errno == EINTR) {
      }
      workers[i].done = true;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = WIFSIGNALED(status) ? "a worker of the render was stopped (signal " +
                                           std::to_string(WTERMSIG(status)) + "): nothing written"
                                     : "a worker of the render failed: nothing written";
        ok = false;
      }
    }
    if (ok) {
      *error = "the render's workers were lost: nothing written";
      ok = false;
    }
  };
  if (ok && after != nullptr) {
    // The others end at about the same time: looked for before the pipe.
    WaitFor(
        kProgramLookNanoseconds, &reports[0].walked, 0,
        [&] {
          for (size_t i = 1; i < n; ++i)
            if (reports[i].walked.load(std::memory_order_acquire) == 0) return false;
          return true;
        },
        [] { return false; });
  }
  ok = ok && wait_bytes(done[0], n - 1);
  for (size_t i = 1; i < n; ++i) workers[i].reported = ok && reports[i].columns >= 0;
  // The workers that wait for the work after the walk are told to stop
  // (a worker lost then leaves nothing to do).
  auto stop_after = [&] {
    if (after == nullptr) return;
    control->state.store(kStop, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<int*>(&control->state), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
  };
  if (ended_early) {
    stop_after();
    ok = true;
    find_lost();
  }
  for (size_t i = 1; ok && i < n; ++i) {
    if (reports[i].failed) {
      *error = "a worker of the render failed: nothing written";
      ok = false;
    }
  }

  // The columns are in the store; their count, and the rows in order.
  int64_t columns = 0;
  for (size_t i = 0; ok && i < n; ++i) {
    const int64_t expected = i + 1 < n ? ColumnsBefore(plan, stretches[i].end_block) - stretches[i].first_column : -1;
    if (reports[i].columns < 0 || (expected >= 0 && reports[i].columns != expected)) {
      *error = "the render's workers disagree on the columns: nothing written";
      ok = false;
      break;
    }
    columns += reports[i].columns;
    if (csv == nullptr || i == 0) continue;
    std::rewind(workers[i].rows);
    char buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, workers[i].rows)) > 0;) std::fwrite(buffer, 1, got, csv);
    if (std::ferror(workers[i].rows)) {
      *error = "cannot read back the render's rows: " + std::string(std::strerror(errno));
      ok = false;
    }
  }
  if (ok && after != nullptr) {
    // Every column is in the store: the work after the walk, shared out.
    store->SetColumns(static_cast<int>(columns));
    control->columns = columns;
    control->items = after->items(columns);
    control->state.store(kGo, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<int*>(&control->state), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
    TakeItems(control, *after);
    WaitFor(
        kProgramLookNanoseconds, &control->finished, 0,
        [&] { return control->finished.load(std::memory_order_acquire) == control->items; }, [] { return false; });
    // The second byte of each says it is done with it.
    for (size_t i = 1; i < n; ++i) workers[i].reported = false;
    ok = wait_bytes(after_done[0], n - 1);
    if (!ok && ended_early) {
      ok = true;
      find_lost();
    }
    for (size_t i = 1; i < n; ++i) workers[i].reported = ok;
  } else {
    stop_after();
  }
  StopAll(workers);
  if (ok) store->SetColumns(static_cast<int>(columns));
  CloseRows(workers);
  if (done[0] >= 0) close(done[0]);
  if (after_done[0] >= 0) close(after_done[0]);
  munmap(shared, shared_bytes);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  if (ok && quit_asked != 0) {
    *error = "interrupted: nothing written";
    ok = false;
  }
  return ok;
}

}  // namespace velka
