// Templates written into the active editor (no editor window: error 91 to the caller).
#pragma once

#include <QString>

// The form being generated is laid out in a table (label cell right-aligned, one field cell per row).
extern bool gFormTableLayout;

namespace HTMLModule {

void InsertNoFramesBlock();
// The coloured skeleton of a new page; the caret ends on the empty line after "<body>".
void InsertNewPageTemplate();
void InsertCodeBehindTemplate();
// The texts of the form layout table's pieces.
QString TableStartText();
QString TableEndText();
QString RowStartText();
QString CellText();
QString RowEndText();
// Pieces of a form layout table; each writes nothing while gFormTableLayout is False.
void InsertTableStart();
void InsertTableEnd();
void InsertRowStart();
void InsertCell();
void InsertRowEnd();
// Selects the text between the page's title tags and saves it in gSavedSelText.
void SelectPageTitle();

} // namespace HTMLModule
