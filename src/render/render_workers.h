// The stretches of a render walked side by side: the first by the program
// itself, each other by a worker process (forked, so that each has the
// analysis's module-level arrays to itself),
// the columns put straight into a store all of them share and the CSV rows
// of each into a file of its own, joined in order afterwards.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "render/render_walk.h"

namespace velka {

// Walks `stretches` side by side into `store` (reserved, shared) and
// appends their CSV rows in order to `csv` (null: none). `progress` is told
// the samples read by all workers together now and then (may be empty).
// False with a one-line `error` when a worker fails or is stopped, or when
// the program is asked to quit (SIGINT, SIGTERM): every worker is then
// stopped before it returns.
bool WalkSideBySide(const BlockPlan& plan, const std::vector<Stretch>& stretches, const StreamReader& read,
                    ColumnStore* store, std::FILE* csv, const std::function<void(int64_t)>& progress,
                    std::string* error);

}  // namespace velka
