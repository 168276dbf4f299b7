// The DataGrid generator: from the assistant's settings, the server form with its asp:DataGrid tag and
// columns at the caret, the sort and page-change procedures in the page's script, then the edit and
// delete handlers. Composed on a page in memory (DataPage::PageEdit); the assistant replays the
// insertions on the editor.
#pragma once

#include "assistants/data/DataGridHandlers.h"
#include "assistants/data/PageEdit.h"

#include <QList>
#include <QString>

namespace DataGridMarkup {

// One style (header, item, alternating item): colours as six hex digits or empty, the font, its switches.
struct Style {
    QString back, fore, border, font;
    bool bold = false, italic = false;
    QString size;
};

struct Column {
    QString text;
    bool ticked = false;
};

struct Settings {
    QString id = QStringLiteral("MyDataGrid");
    QString gridLines = QStringLiteral("Both");
    QString pad = QStringLiteral("0"), space = QStringLiteral("0");
    QString gridColor = QStringLiteral("Black");
    Style styles[3];
    bool alternating = false;
    bool sorting = false;
    QString sortSub = QStringLiteral("SortCommand_OnClick");
    bool paging = false;
    QString pageSize = QStringLiteral("10");
    QString pageStyle = QStringLiteral("NumericPages");
    QString nextText = QStringLiteral("&gt; "), prevText = QStringLiteral("&lt;");
    QString pagerPosition, pagerAlign;
    QString pageButtonCount = QStringLiteral("10");
    QList<Column> columns;
    QString keyField;                // the last key field added to the columns
    QString sqlVarName;              // the SQL variable of the generated code (resolved by the caller)
    DataGridHandlers::Source source; // what the edit and delete handlers read
};

// What the run leaves besides the page.
struct Result {
    int keyColumnPos = 0;
    bool hasEditColumn = false;
    bool hasDeleteColumn = false;
    bool sorting = false;       // for the SELECT builder's code: sorting chosen
    bool sortAndPage = false;   // sorting and paging chosen
    qsizetype gridLinesEnd = 0; // the caret after the GridLines line
    qsizetype placeholder = -1; // 0-based start of the placeholder to select (31 characters), or -1
};

inline constexpr qsizetype kPlaceholderLength = 31;

// An attribute line: CR LF TAB, the name, the value in double quotes.
QString AttributeLine(const QString& name, const QString& value);
// The style attribute lines of style s (0 header, 1 item, 2 alternating item).
QString StyleLines(const Style& style, int s);
// The column tags (a bound column sorts by its name as the SQL names it); sets the column flags and
// key position of result.
QString ColumnTags(const QList<Column>& columns, const QString& keyField, Result& result,
                   const SqlNames::Quoting& quoting = SqlNames::Quoting::Brackets);

// The whole generation on the page.
Result Generate(DataPage::PageEdit& page, const Settings& settings);

// The sort procedures (Page_Load and BindData when the page has none, the sort handler).
void WriteSort(DataPage::PageEdit& page, const Settings& settings, bool sortAndPage);
// The page-change procedure (and Page_Load and BindData when nothing else writes them).
void WritePaging(DataPage::PageEdit& page, const Settings& settings, bool sorting, bool sortAndPage);

} // namespace DataGridMarkup
