/*
 * Builds the text of an ASP.NET DataGrid and the VB.NET procedures that serve it, and inserts both
 * into a page held in memory. Generate is the entry: it writes the grid tag at the caret, with
 * ColumnTags filling the Result flags on the way, then runs WriteSort, WritePaging and the edit
 * and delete writers as the settings and those flags ask. The order matters, because a later
 * writer looks in the page for what earlier ones put there. Find gives 1-based positions with 0
 * for not found, while the caret is 0-based, hence the subtractions of 1.
 */
#include "assistants/data/DataGridMarkup.h"

#include "database/DotNetDataCode.h"
#include "writing/PagePlaces.h"
#include "writing/ScriptStrings.h"

namespace DataGridMarkup {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = u'\t';
const QString kScriptOpen = DotNetDataCode::ServerScriptTag();
// Generate searches for the comment line in here to report the placeholder, and kPlaceholderLength
// (31) is its length from the apostrophe to the last letter, so the wording must change in all
// three places together. The procedure is left open: whoever writes it adds the End Sub.
const QString kBindData = QStringLiteral("Sub BindData()\r\n 'put your databinding Code here\r\n");

// Indexed like Settings::styles. The item entry is empty because the grid's own attributes style
// its ordinary rows, so BackColor= stands there without a prefix.
const char* const kStylePrefix[3] = {"Headerstyle-", "", "AlternatingItemStyle-"};

} // namespace

// The name brings its own equals sign, with spaces if wanted: Id= and MyDataGrid give
// Id="MyDataGrid". The value goes in unescaped, so callers pass text already fit for a
// double-quoted attribute, as the default pager texts do with their entities.
QString AttributeLine(const QString& name, const QString& value) {
    return kCrLf + kTab + name + u'"' + value + u'"';
}

// An empty text or a switch that is off writes no line. Colours come without the number sign and
// get it here: back FF0000 with s = 0 gives Headerstyle-BackColor="#FF0000". s must be 0 to 2, as
// it indexes the prefix table.
QString StyleLines(const Style& style, int s) {
    const QString prefix = QString::fromLatin1(kStylePrefix[s]);
    QString out;
    if (!style.back.isEmpty()) out += AttributeLine(prefix + QStringLiteral("BackColor="), u'#' + style.back);
    if (!style.fore.isEmpty()) out += AttributeLine(prefix + QStringLiteral("Forecolor="), u'#' + style.fore);
    if (!style.border.isEmpty())
        out += AttributeLine(prefix + QStringLiteral("BorderColor="), u'#' + style.border);
    if (!style.font.isEmpty()) out += AttributeLine(prefix + QStringLiteral("Font-Name="), style.font);
    if (style.bold) out += AttributeLine(prefix + QStringLiteral("Font-Bold="), QStringLiteral("True"));
    if (style.italic) out += AttributeLine(prefix + QStringLiteral("Font-Italic="), QStringLiteral("True"));
    if (!style.size.isEmpty()) out += AttributeLine(prefix + QStringLiteral("Font-Size="), style.size);
    return out;
}

// Writes one column per entry, in list order, choosing the kind by the entry's text; a text that
// matches no special kind is taken as a data field. Flags in result are set but never reset, so it
// needs a fresh Result.
QString ColumnTags(const QList<Column>& columns, const QString& keyField, Result& result,
                   const SqlNames::Quoting& quoting) {
    const QString lead = kCrLf + kTab + kTab;
    const auto attribute = [](const QString& value) { return ScriptStrings::HtmlAttribute(value, u'"'); };
    QString out;
    for (int i = 0; i < columns.size(); ++i) {
        const QString& t = columns.at(i).text;
        out += lead;
        if (t == QLatin1String("HyperLink Column")) {
            // ASP.NET puts the row's key value in place of {0}, so key 7 links to
            // YourPage.aspx?id=7.
            out += QStringLiteral("<asp:HyperLinkColumn HeaderText=\"Details\" DataNavigateURLField=\"") +
                   attribute(keyField) +
                   QStringLiteral(
                       "\" DataNavigateURLFormatString=\"YourPage.aspx?id={0}\" Text=\"PutTextHere\" />");
        } else if (t == QLatin1String("Template Column")) {
            out += QStringLiteral("<asp:TemplateColumn>") + lead + QStringLiteral("</asp:TemplateColumn>");
        } else if (t.startsWith(QLatin1String("Edit"))) {
            out += QStringLiteral(
                "<asp:EditCommandColumn ButtonType=\"LinkButton\" UpdateText=\"Update\" "
                "CancelText=\"Cancel\" EditText=\"Edit\" HeaderText=\"Edit\"></asp:EditCommandColumn>");
            result.hasEditColumn = true;
        } else if (t.startsWith(QLatin1String("Select"))) {
            out += QStringLiteral(
                "<asp:ButtonColumn Text=\"Select\" CommandName=\"Select\"></asp:ButtonColumn>");
        } else if (t.startsWith(QLatin1String("Delete"))) {
            result.hasDeleteColumn = true;
            out += QStringLiteral("<asp:ButtonColumn Text=\"Delete\" HeaderText=\"Delete\" "
                                  "CommandName=\"Delete\"></asp:ButtonColumn>");
        } else {
            // The sort expression is joined into the statement's ORDER BY: the column as its SQL names it.
            out += QStringLiteral("<asp:BoundColumn DataField=\"") + attribute(t) +
                   QStringLiteral("\" SortExpression=\"") + attribute(SqlNames::Name(t, quoting)) +
                   QStringLiteral("\" HeaderText=\"") + attribute(t) + u'"';
            // The position counts from 1 over all columns, buttons included, and a later ticked
            // column replaces an earlier one: an edit column followed by a ticked Id gives 2,
            // ticks on the first and third columns give 3.
            if (columns.at(i).ticked) {
                out += QStringLiteral(" ReadOnly=\"True\"");
                result.keyColumnPos = i + 1;
            }
            out += QStringLiteral("></asp:BoundColumn>");
        }
    }
    return out;
}

// Puts the first binding into Page_Load and adds the sort handler. When the page has a Page_Load
// to extend, the binding goes inside it and BindData follows it; otherwise the whole set is
// collected in s and written in one go, into the server script block if there is one, else in new
// blocks before the closing head tag, or at the page's end without a head.
void WriteSort(DataPage::PageEdit& page, const Settings& in, bool sortAndPage) {
    const QString& v = in.sqlVarName;
    // Only a server script block can hold the procedures; a client-side one does not count.
    const std::optional<PagePlaces::ScriptBlock> block = PagePlaces::FirstServerScript(page.Text());
    const bool hasScript = block.has_value();
    const qsizetype head = page.Find(QStringLiteral("</HEAD>"));
    page.SetCaret(head > 0 ? head - 1 : page.Text().size());
    QString s;
    const qsizetype load = page.Find(QStringLiteral("Sub Page_Load("));
    const qsizetype end = load > 0 ? page.Find(QStringLiteral("End Sub"), load) : 0;
    if (end > 0) {
        // In front of End Sub, so the block gets lines of its own; code before it on its line keeps its
        // own line.
        page.SetCaret(end - 1);
        QString into = PagePlaces::LineBefore(page.Text(), end - 1).breakFirst ? kCrLf : QString();
        into += QStringLiteral("If Not Page.IsPostBack Then") + kCrLf;
        // SqlHolder is the hidden label Generate adds when sorting and paging are both on; it gets
        // the plain statement on the first request, before the binding.
        if (sortAndPage) into += kTab + QStringLiteral("SqlHolder.text=") + v + kCrLf;
        into += kTab + QStringLiteral("BindData()") + kCrLf + QStringLiteral("End If") + kCrLf;
        page.Write(into);
        // The caret now stands behind the inserted lines, so this finds the same End Sub, pushed
        // along by them. Adding 7, the length of End Sub, moves past it, so BindData starts after
        // the procedure and not inside it.
        const qsizetype end2 = page.Find(QStringLiteral("End Sub"), page.Caret());
        if (end2 > 0) page.SetCaret(end2 - 1 + 7);
        page.Write(kCrLf + kBindData +
                   QStringLiteral(" ' Do Not User an Order By Clause when using Sorting!!") + kCrLf +
                   QStringLiteral("End Sub") + kCrLf);
    } else {
        if (!hasScript) s += kCrLf + kScriptOpen + kCrLf;
        s += QStringLiteral("Sub Page_Load(Source As Object, E As EventArgs)") + kCrLf +
             QStringLiteral("If Not Page.IsPostBack Then") + kCrLf;
        if (sortAndPage) s += kTab + QStringLiteral("SqlHolder.text=") + v + kCrLf;
        s += kTab + QStringLiteral("BindData()") + kCrLf + QStringLiteral("End If") + kCrLf +
             QStringLiteral("End Sub") + kCrLf + kCrLf;
        s += kBindData + QStringLiteral(" ' Do Not User an Order By Clause when using Sorting!!") + kCrLf +
             QStringLiteral("End Sub") + kCrLf;
        if (!hasScript) s += kCrLf + QStringLiteral("</script>") + kCrLf;
    }
    // Any block opened above is already closed, so the sort handler gets one of its own here.
    if (!hasScript) s += kCrLf + kScriptOpen;
    s += kCrLf + QStringLiteral("Sub ") + in.sortSub +
         QStringLiteral("(Source As Object, E As DataGridSortCommandEventArgs)") + kCrLf + kTab;
    // With paging, each sort starts from the variable's plain statement, so a new ORDER BY
    // replaces the last one in the label: sort expression [Name] makes it end in ORDER BY [Name].
    // A statement with an ORDER BY of its own would end up with two, hence the warning written
    // into BindData.
    if (sortAndPage)
        s += QStringLiteral("SqlHolder.text = ") + v + QStringLiteral(" & \" ORDER BY \" & E.SortExpression");
    else
        s += v + QStringLiteral(" = ") + v + QStringLiteral(" & \" ORDER BY \" & E.SortExpression");
    s += kCrLf + kTab + QStringLiteral("BindData()") + kCrLf + QStringLiteral("End Sub");
    if (!hasScript) s += kCrLf + QStringLiteral("</script>") + kCrLf;
    if (hasScript && end == 0) {
        // A page with a server script block but no Page_Load: the procedures go at the end of that block,
        // on lines of their own, and its closing tag keeps a line of its own.
        const PagePlaces::Place place = PagePlaces::LineBefore(page.Text(), block->close);
        // The block's position still fits the text: on this path nothing has been written to the
        // page since the lookup, only to s.
        page.SetCaret(place.at);
        s = (place.breakFirst ? kCrLf : QString()) + s + kCrLf;
    }
    page.Write(s);
}

// With sorting on, WriteSort must have run first, since this then relies on its Page_Load and
// BindData. The script block is looked up afresh because those insertions may have moved or
// created it.
void WritePaging(DataPage::PageEdit& page, const Settings& in, bool sorting, bool sortAndPage) {
    const QString& v = in.sqlVarName;
    // At the end of the page's first server script block, or in a block of its own before </head>; the
    // procedure starts with a line break, so either place keeps the user's words whole.
    const std::optional<PagePlaces::ScriptBlock> block = PagePlaces::FirstServerScript(page.Text());
    const bool hasScript = block.has_value();
    if (hasScript) {
        page.SetCaret(PagePlaces::LineBefore(page.Text(), block->close).at);
    } else {
        const qsizetype head = page.Find(QStringLiteral("</head>"));
        page.SetCaret(head > 0 ? PagePlaces::LineBefore(page.Text(), head - 1).at : page.Text().size());
        page.Write(kCrLf + kScriptOpen);
    }
    // CurrentPageIndex has to be set before BindData, or the grid would be bound to the page it
    // already shows.
    page.Write(kCrLf +
               QStringLiteral("Sub Page_Change(sender As Object, e As DataGridPageChangedEventArgs)") +
               kCrLf + kTab + in.id + QStringLiteral(".CurrentPageIndex = e.NewPageIndex") + kCrLf + kTab +
               QStringLiteral("BindData") + kCrLf + QStringLiteral("End Sub") + kCrLf);
    // An existing Page_Load is kept, since a second Sub with the same parameters would not
    // compile.
    if (!sorting && page.Find(QStringLiteral("Sub Page_Load(")) == 0) {
        QString s = kCrLf + QStringLiteral("Sub Page_Load(Source As Object, E As EventArgs)") + kCrLf + kTab +
                    QStringLiteral("If Not Page.IsPostBack Then") + kCrLf;
        if (sortAndPage) s += kTab + QStringLiteral("SqlHolder.text=") + v + kCrLf;
        s += QStringLiteral("\t\tBindData()") + kCrLf + kTab + QStringLiteral("End If") + kCrLf +
             QStringLiteral("End Sub") + kCrLf + kCrLf + kBindData + QStringLiteral("End Sub");
        page.Write(s);
    }
    if (!sortAndPage && !hasScript) page.Write(kCrLf + QStringLiteral("</script>") + kCrLf);
}

Result Generate(DataPage::PageEdit& page, const Settings& in) {
    Result result;
    // Both form lookups come before the tag is written, so a form opened by this call is not
    // mistaken for one the page already had.
    const bool formOpen = page.Find(QStringLiteral("<form")) > 0;
    const bool formClose = page.Find(QStringLiteral("</form")) > 0;
    // This Apply's choices, whatever an earlier one chose.
    result.sorting = in.sorting;
    result.sortAndPage = in.sorting && in.paging;
    // Sorting and paging post back, which ASP.NET handles only inside a server form; a key field
    // asks for the form as well.
    const bool wrapper = !in.keyField.isEmpty() || in.sorting || in.paging;

    QString tag;
    if (wrapper && !formOpen) tag += QStringLiteral("<form Runat=\"server\" method=\"post\">") + kCrLf;
    tag += QStringLiteral("<asp:Datagrid Runat=\"server\"");
    tag += AttributeLine(QStringLiteral("Id="), in.id) +
           AttributeLine(QStringLiteral("GridLines="), in.gridLines);
    // The tag is not in the page yet, so its length so far is added to the caret. Text inserted in
    // front of the grid later is not counted in.
    result.gridLinesEnd = page.Caret() + tag.size();
    tag += AttributeLine(QStringLiteral("cellpadding="), in.pad) +
           AttributeLine(QStringLiteral("cellspacing="), in.space);
    tag += StyleLines(in.styles[0], 0) + StyleLines(in.styles[1], 1);
    if (in.alternating) tag += StyleLines(in.styles[2], 2);
    tag += AttributeLine(QStringLiteral("BorderColor="), in.gridColor);
    if (in.sorting)
        tag += AttributeLine(QStringLiteral("OnSortCommand = "), in.sortSub) + kCrLf + kTab +
               QStringLiteral("AllowSorting = \"True\"");
    if (in.paging) {
        tag += kCrLf + kTab + QStringLiteral("AllowPaging = \"True\"");
        tag += AttributeLine(QStringLiteral("PageSize = "), in.pageSize);
        tag += AttributeLine(QStringLiteral("PagerStyle-Mode = "), in.pageStyle);
        if (in.pageStyle == QLatin1String("NextPrev"))
            tag += AttributeLine(QStringLiteral("PagerStyle-NextPageText = "), in.nextText) +
                   AttributeLine(QStringLiteral("PagerStyle-PrevPageText = "), in.prevText);
        if (!in.pagerPosition.isEmpty())
            tag += AttributeLine(QStringLiteral("PagerStyle-Position="), in.pagerPosition);
        if (!in.pagerAlign.isEmpty())
            tag += AttributeLine(QStringLiteral("PagerStyle-HorizontalAlign="), in.pagerAlign);
        if (in.pageStyle == QLatin1String("NumericPages") && !in.pageButtonCount.isEmpty())
            tag += AttributeLine(QStringLiteral("PagerStyle-PageButtonCount = "), in.pageButtonCount);
        tag += kCrLf + kTab + QStringLiteral("OnPageIndexChanged = \"Page_Change\"");
    }
    // The edit and delete handlers add their attributes after this one. Their columns can only
    // come from a non-empty list, so it is present whenever they run.
    if (!in.columns.isEmpty()) tag += kCrLf + kTab + QStringLiteral("AutogenerateColumns=\"False\"");
    tag += u'>';
    if (!in.columns.isEmpty())
        tag += kCrLf + kTab + QStringLiteral("<Columns>") +
               ColumnTags(in.columns, in.keyField, result, in.source.quoting) + kCrLf + kTab +
               QStringLiteral("</Columns>");
    tag += kCrLf + QStringLiteral("</asp:DataGrid>");
    // A label that is not visible renders nothing but keeps its text in view state, so the sorted
    // statement survives page changes.
    if (result.sortAndPage)
        tag += QStringLiteral("<asp:Label id=\"SqlHolder\" Runat=\"server\" Visible=\"false\" />");
    if (wrapper && !formClose) tag += kCrLf + QStringLiteral("</form>");
    const qsizetype tagAt = page.Caret();
    page.Write(tag);
    // The handlers add their attributes to this grid's tag, whatever grids the page held before.
    page.SetAnchor(tagAt);

    if (result.sorting) WriteSort(page, in, result.sortAndPage);
    if (in.paging) {
        if (!result.sorting) {
            const qsizetype head = page.Find(QStringLiteral("</Head>"));
            page.SetCaret(head > 0 ? head - 1 : page.Text().size());
            page.Write(kCrLf);
        }
        WritePaging(page, in, result.sorting, result.sortAndPage);
    }
    // A copy, whose ID, key field and key position come from this run, whatever the caller's
    // source holds there.
    DataGridHandlers::Source source = in.source;
    source.id = in.id;
    source.keyField = in.keyField;
    source.keyColumnPos = result.keyColumnPos;
    if (result.hasEditColumn) {
        DataGridHandlers::WriteEdit(page, source);
        // The edit writer takes the databases box as the server database for what follows.
        source.sqlDatabaseName = source.database;
    }
    if (result.hasDeleteColumn) DataGridHandlers::WriteDelete(page, source);
    // Searched last, when all insertions are in, so the position fits the finished page. The first
    // match counts; without one the result stays -1.
    const qsizetype at = page.Find(QStringLiteral("'put your databinding Code here"));
    if (at > 0) result.placeholder = at - 1;
    return result;
}

} // namespace DataGridMarkup
