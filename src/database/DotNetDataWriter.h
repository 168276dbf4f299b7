// Writes the ASP.NET data code (DotNetDataCode) into the active page: the code at the caret, the
// binding dialog asked in between, the missing import directives at the top, the DataGrid's sort
// declaration below the first script tag. Errors (no editor window: 91) reach the caller's trap with
// the lines written so far left in the page.
#pragma once

#include "database/DotNetDataCode.h"

namespace DotNetDataWriter {

// The input's option and mode fields from the program's variables (providers, style, sorting, the
// login, the variable names); the builder adds its database, statement and table.
DotNetDataCode::Input FromSettings();

// Writes the code for in; nothing unless DotNetDataCode::Writes(in).
void Write(const DotNetDataCode::Input& in);

} // namespace DotNetDataWriter
