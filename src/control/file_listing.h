// The DOS file listing lives with the DOS services; the command language
// reaches it through this name as well.
#pragma once
#include "platform/file_listing.h"
