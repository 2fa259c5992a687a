#include "render/render_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>


namespace velka {

namespace {

volatile sig_atomic_t quit_asked = 0;
extern "C" void OnQuit(int) { quit_asked = 1; }

// What a worker leaves for the program, in memory shared with it.
struct WorkerReport {
  std::atomic<int64_t> read{0};  // samples read so far
  int64_t columns = -1;          // columns made, when done
  bool failed = false;           // its rows or columns could not all be written
};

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
                            ColumnStore* store, std::FILE* rows, WorkerReport* report, int done,
                            const cpu_set_t* allowed) {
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
  // One byte: done. The program need not wait for this process to end.
  const char one = 1;
  while (write(done, &one, 1) < 0 && errno == EINTR) {
  }
  _exit(report->failed ? 1 : 0);
}

}  // namespace

bool WalkSideBySide(const BlockPlan& plan, const std::vector<Stretch>& stretches, const StreamReader& read,
                    ColumnStore* store, std::FILE* csv, const std::function<void(int64_t)>& progress,
                    std::string* error) {
  const size_t n = stretches.size();
  void* shared = mmap(nullptr, sizeof(WorkerReport) * n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    *error = "cannot start the render's workers: " + std::string(std::strerror(errno));
    return false;
  }
  WorkerReport* reports = static_cast<WorkerReport*>(shared);
  for (size_t i = 0; i < n; ++i) new (&reports[i]) WorkerReport;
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
  bool ok = pipe2(done, O_CLOEXEC) == 0;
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
      RunWorker(plan, stretches[i], read, store, workers[i].rows, &reports[i], done[1],
                apart ? &allowed : nullptr);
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

  size_t finished = 1;
  bool ended_early = false;  // a worker ended without saying it was done
  while (ok && finished < n) {
    if (quit_asked != 0) {
      *error = "interrupted: nothing written";
      ok = false;
      break;
    }
    // With a progress bar, a look at the workers every 50 ms; without, a
    // wait for the next byte (a signal ends the wait too).
    if (progress) {
      pollfd ready{done[0], POLLIN, 0};
      const int events = poll(&ready, 1, 50);
      progress(read_so_far());
      if (events == 0 || (events < 0 && errno == EINTR)) continue;
    }
    char bytes[64];
    const ssize_t got = ::read(done[0], bytes, std::min(sizeof bytes, n - finished));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended_early = true;
      break;
    }
    finished += static_cast<size_t>(got);
  }
  for (size_t i = 1; i < n; ++i) workers[i].reported = ok && !ended_early && reports[i].columns >= 0;
  // Who ended without a word, and how.
  for (size_t i = 1; ok && ended_early && i < n; ++i) {
    if (workers[i].pid <= 0) continue;
    int status = 0;
    while (waitpid(workers[i].pid, &status, 0) < 0 && errno == EINTR) {
    }
    workers[i].done = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      *error = WIFSIGNALED(status) ? "a worker of the render was stopped (signal " + std::to_string(WTERMSIG(status)) +
                                         "): nothing written"
                                   : "a worker of the render failed: nothing written";
      ok = false;
    }
  }
  if (ok && ended_early) {
    *error = "the render's workers were lost: nothing written";
    ok = false;
  }
  for (size_t i = 1; ok && i < n; ++i) {
    if (reports[i].failed) {
      *error = "a worker of the render failed: nothing written";
      ok = false;
    }
  }
  StopAll(workers);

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
  if (ok) store->SetColumns(static_cast<int>(columns));
  CloseRows(workers);
  if (done[0] >= 0) close(done[0]);
  munmap(shared, sizeof(WorkerReport) * n);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  if (ok && quit_asked != 0) {
    *error = "interrupted: nothing written";
    ok = false;
  }
  return ok;
}

}  // namespace velka
