// The 8.3 rule for names typed for data files: the directory part (up to the
// last "\" or "/", or a drive "X:") is kept, the base cut to 8 characters and
// the extension to "." and 3 characters (C:\DATA\LONGNAME1.TEXT becomes
// C:\DATA\LONGNAME.TEX). A host path ("/..." or "~/...") is kept as it is.
#pragma once
#include <string>
#include <string_view>

namespace velka {

std::string DosShortName(std::string_view name);

}  // namespace velka
