// libsndfile and libsoxr, loaded when a sound file first needs one of them
// rather than with the program: a render of a plain 16-bit WAV file at its
// own rate, the help and most headless runs never need either, and the two
// bring nine more libraries to map and relocate. A library that cannot be
// loaded is said once on stderr; its calls then fail as they fail for a
// file the library cannot read.
#pragma once
#include <sndfile.h>
#include <soxr.h>

namespace velka::lazy {

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int close_desc);
int sf_close(SNDFILE* file);
int sf_command(SNDFILE* file, int command, void* data, int datasize);
int sf_error(SNDFILE* file);
sf_count_t sf_readf_double(SNDFILE* file, double* ptr, sf_count_t frames);
sf_count_t sf_readf_short(SNDFILE* file, short* ptr, sf_count_t frames);
sf_count_t sf_seek(SNDFILE* file, sf_count_t frames, int whence);

soxr_t soxr_create(double input_rate, double output_rate, unsigned num_channels, soxr_error_t* error,
                   const soxr_io_spec_t* io, const soxr_quality_spec_t* quality, const soxr_runtime_spec_t* runtime);
void soxr_delete(soxr_t resampler);
soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t ilen, size_t* idone, soxr_out_t out, size_t olen,
                          size_t* odone);
soxr_io_spec_t soxr_io_spec(soxr_datatype_t itype, soxr_datatype_t otype);
soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags);
soxr_runtime_spec_t soxr_runtime_spec(unsigned num_threads);

}  // namespace velka::lazy
