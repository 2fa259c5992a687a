/*
 * Forwards each call to a function pointer looked up in libsndfile or libsoxr at run time. The
 * first wrapper called for a library runs Sf or Sx, which opens it and fills a table kept until
 * the program ends; later calls only read that table. A table is either complete or entirely null,
 * so a wrapper need test only its own pointer and otherwise returns a failure or neutral value.
 */
#include "platform/sound_libraries.h"

#include <dlfcn.h>

#include <cstdio>

namespace velka::lazy {

namespace {

// The library's entry points, looked up on first use (thread-safe: a
// function-local static); all of them null when it cannot be had.
struct Sndfile {
  // decltype takes the type from the library's header without evaluating the name, so no link-time
  // reference arises. The leading :: picks the library's function, not the wrapper of the same
  // name in this namespace.
  decltype(&::sf_open_fd) open_fd = nullptr;
  decltype(&::sf_close) close = nullptr;
  decltype(&::sf_command) command = nullptr;
  decltype(&::sf_error) error = nullptr;
  decltype(&::sf_readf_double) readf_double = nullptr;
  decltype(&::sf_readf_short) readf_short = nullptr;
  decltype(&::sf_seek) seek = nullptr;
};

struct Soxr {
  decltype(&::soxr_create) create = nullptr;
  // Holds soxr_delete; delete is a keyword and cannot name a field.
  decltype(&::soxr_delete) remove = nullptr;
  decltype(&::soxr_process) process = nullptr;
  decltype(&::soxr_io_spec) io_spec = nullptr;
  decltype(&::soxr_quality_spec) quality_spec = nullptr;
  decltype(&::soxr_runtime_spec) runtime_spec = nullptr;
};

// RTLD_NOW makes unresolved functions fail here rather than at a later call. The handle is never
// closed, since the tables keep pointers into the library.
void* Open(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) std::fprintf(stderr, "velka: cannot load %s: %s\n", name, dlerror());
  return library;
}

// Entry is deduced from the field passed in, so the cast gives the pointer its declared type.
template <typename Entry>
bool Find(void* library, const char* name, Entry* entry) {
  *entry = reinterpret_cast<Entry>(dlsym(library, name));
  return *entry != nullptr;
}

const Sndfile& Sf() {
  // A failed load is kept as well: the lambda runs once and is not tried again.
  static const Sndfile loaded = [] {
    Sndfile s;
    void* library = Open("libsndfile.so.1");
    if (library == nullptr) return s;
    // The chain stops at the first missing name, so dlerror below speaks of that one.
    if (!(Find(library, "sf_open_fd", &s.open_fd) && Find(library, "sf_close", &s.close) &&
          Find(library, "sf_command", &s.command) && Find(library, "sf_error", &s.error) &&
          Find(library, "sf_readf_double", &s.readf_double) && Find(library, "sf_readf_short", &s.readf_short) &&
          Find(library, "sf_seek", &s.seek))) {
      std::fprintf(stderr, "velka: libsndfile.so.1 lacks %s\n", dlerror());
      // Some fields of s may be set by now; an empty table keeps a file from being opened with no
      // way to close it.
      return Sndfile{};
    }
    return s;
  }();
  return loaded;
}

const Soxr& Sx() {
  static const Soxr loaded = [] {
    Soxr s;
    void* library = Open("libsoxr.so.0");
    if (library == nullptr) return s;
    if (!(Find(library, "soxr_create", &s.create) && Find(library, "soxr_delete", &s.remove) &&
          Find(library, "soxr_process", &s.process) && Find(library, "soxr_io_spec", &s.io_spec) &&
          Find(library, "soxr_quality_spec", &s.quality_spec) && Find(library, "soxr_runtime_spec", &s.runtime_spec))) {
      std::fprintf(stderr, "velka: libsoxr.so.0 lacks %s\n", dlerror());
      return Soxr{};
    }
    return s;
  }();
  return loaded;
}

}  // namespace

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int close_desc) {
  return Sf().open_fd != nullptr ? Sf().open_fd(fd, mode, info, close_desc) : nullptr;
}
int sf_close(SNDFILE* file) { return Sf().close != nullptr ? Sf().close(file) : 0; }
int sf_command(SNDFILE* file, int command, void* data, int datasize) {
  return Sf().command != nullptr ? Sf().command(file, command, data, datasize) : 0;
}
// Not 0, which would mean no error.
int sf_error(SNDFILE* file) { return Sf().error != nullptr ? Sf().error(file) : SF_ERR_SYSTEM; }
// 0 frames looks like the end of the data, so a reading loop stops.
sf_count_t sf_readf_double(SNDFILE* file, double* ptr, sf_count_t frames) {
  return Sf().readf_double != nullptr ? Sf().readf_double(file, ptr, frames) : 0;
}
sf_count_t sf_readf_short(SNDFILE* file, short* ptr, sf_count_t frames) {
  return Sf().readf_short != nullptr ? Sf().readf_short(file, ptr, frames) : 0;
}
sf_count_t sf_seek(SNDFILE* file, sf_count_t frames, int whence) {
  return Sf().seek != nullptr ? Sf().seek(file, frames, whence) : -1;
}

soxr_t soxr_create(double input_rate, double output_rate, unsigned num_channels, soxr_error_t* error,
                   const soxr_io_spec_t* io, const soxr_quality_spec_t* quality, const soxr_runtime_spec_t* runtime) {
  if (Sx().create == nullptr) {
    // soxr_error_t is a C string and null means success; a literal stays valid for the caller.
    if (error != nullptr) *error = "libsoxr.so.0 cannot be loaded";
    return nullptr;
  }
  return Sx().create(input_rate, output_rate, num_channels, error, io, quality, runtime);
}
void soxr_delete(soxr_t resampler) {
  if (Sx().remove != nullptr) Sx().remove(resampler);
}
soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t ilen, size_t* idone, soxr_out_t out, size_t olen,
                          size_t* odone) {
  // A resampler exists only if the whole table was found, so process needs no test.
  return Sx().process(resampler, in, ilen, idone, out, olen, odone);  // only with a resampler soxr_create made
}
// A zeroed spec does no harm, because soxr_create then fails before using it.
soxr_io_spec_t soxr_io_spec(soxr_datatype_t itype, soxr_datatype_t otype) {
  return Sx().io_spec != nullptr ? Sx().io_spec(itype, otype) : soxr_io_spec_t{};
}
soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags) {
  return Sx().quality_spec != nullptr ? Sx().quality_spec(recipe, flags) : soxr_quality_spec_t{};
}
soxr_runtime_spec_t soxr_runtime_spec(unsigned num_threads) {
  return Sx().runtime_spec != nullptr ? Sx().runtime_spec(num_threads) : soxr_runtime_spec_t{};
}

}  // namespace velka::lazy
