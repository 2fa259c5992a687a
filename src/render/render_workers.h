// The stretches of a render walked side by side: the first by the program
// itself, each other by a worker process (forked, so that each has the
// analysis's module-level arrays to itself),
// the columns put straight into a store all of them share and the CSV rows
// of each into a file of its own, joined in order afterwards.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "render/render_walk.h"

namespace velka {

// Work shared out once all the columns are in the store: the program and
// each worker, with the store's column count set, take items in turn until
// none is left; what they make goes to memory mapped shared beforehand.
struct AfterWalk {
  std::function<int(int64_t columns)> items;  // how many, for the columns made (the program's)
  std::function<void(int item)> work;
  std::function<void()> prepare;  // a worker's, while it waits for the others (may be empty)
};

// Walks `stretches` side by side into `store` (reserved, shared) and
// appends their CSV rows in order to `csv` (null: none). `progress` is told
// the samples read by all workers together now and then (may be empty).
// False with a one-line `error` when a worker fails or is stopped, or when
// the program is asked to quit (SIGINT, SIGTERM): every worker is then
// stopped before it returns. `after` (may be null): done before it returns.
bool WalkSideBySide(const BlockPlan& plan, const std::vector<Stretch>& stretches, const StreamReader& read,
                    ColumnStore* store, std::FILE* csv, const std::function<void(int64_t)>& progress,
                    std::string* error, const AfterWalk* after = nullptr);

}  // namespace velka
