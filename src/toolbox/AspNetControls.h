// The tag tree's ASP.NET web-control writers: control tags with their identifier placeholder selected,
// the image and calendar tags, the server table, row, cell and form pairs, the DataGrid and DataList
// skeletons, and the connectors that prepare the Select statement builder for ASP.NET data code.
#pragma once

#include <QString>

namespace AspNetControls {

// "Button", "LinkButton", "ImageButton", "Hyperlink", "Label": the tag in the control colour, then
// "PutIDNameHere" of the new tag selected.
void ControlTag(const QString& tag, qsizetype back);
void Button();
void LinkButton();
void ImageButton();
void Hyperlink();
void Label();
// "Image": its image path selected in the insertion blue.
void Image();
// "ASP Calendar": its identifier selected.
void Calendar();

// The pairs: around the selection (selected again) or around an empty line that takes the caret.
void TableStructure();
void TableRow();
void TableCell();
void FormStructure(); // with a selection the whole page is recoloured afterwards

// "DataGrid" and "DataList": the open start tag, the selection or an empty line, the closing tag.
void DataGridSkeleton();
void DataListSkeleton();

// "DataSet" and "DataReader" under "SQLConnector" or "OleDBConnector": the ASP.NET data settings, then
// the Select statement builder prepared for them. Under another parent nothing happens.
void Connector(const QString& parent, const QString& style);

} // namespace AspNetControls
