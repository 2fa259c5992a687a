// The 8.3 rule lives with the DOS services; the command language reaches it
// through this name as well.
#pragma once
#include "platform/dos_short_name.h"
