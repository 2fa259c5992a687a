// The 8.3 rule lives with the DOS services (platform/dos_short_name.h); the
// command groups keep including it from here.
#pragma once
#include "platform/dos_short_name.h"
