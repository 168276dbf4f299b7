/*
 * Fills a rich text box with a title and a list of SQL help entries, each set as a bold heading, a
 * plain description and an italic example. The constructor makes the box, and Form_Load writes the
 * text piece by piece at the insertion point. A style counts only for the text inserted after it,
 * so each style call has to come before the text it is meant for.
 */
#include "assistants/data/frmSyntax.h"

#include "platform/Keys.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

frmSyntax::frmSyntax() : vb::Form(QStringLiteral("frmSyntax")) {
    SetCaption(QStringLiteral("SQL Syntax Help"));
    rtbSyntax = vb::MakeControl<vb::RichTextBox>(Client(), QStringLiteral("rtbSyntax"), 60, 60, 6000, 4000);
    // With key preview on, the form gets each key before the box that has the focus, which is what
    // lets Form_KeyPress catch Escape.
    SetKeyPreview(true);
    SetHeight(4665);
}

const QList<frmSyntax::Entry>& frmSyntax::Entries() {
    // Order matters here: Form_Load leaves out the example of whichever entry stands last, so a
    // new entry with an example belongs above the final one.
    static const QList<Entry> entries = {
        {"SELECT - ",
         "tells which fields to retrieve from which table in the database. (An asterisk means all elements "
         "(columns) in the database)",
         "SELECT * FROM TableName"},
        {"WHERE - ", "limits what data is selected.", "SELECT * FROM TableName WHERE FieldName = 'Value'"},
        {"Order By - ", "sorts what is returned.",
         "SELECT * FROM TableName WHERE FieldName > 50 or FieldName < 100 ORDER BY FieldName2, FieldName3"},
        {"INSERT INTO - ", "adds a new record to the table.",
         "INSERT INTO TableName (FieldName1, FieldName2) VALUES ('Value1', 'Value2')"},
        {"DELETE FROM - ", "deletes records from the table.",
         "DELETE FROM TableName WHERE FieldName = 'Value'"},
        {"UPDATE - ", "changes the values of particular fields of the table",
         "UPDATE TableName SET FieldName = 'New Value' WHERE FieldName2 = 'Value2'"},
        {"LIKE - ", "used to search through records",
         "SELECT * FROM TableName Where FieldName LIKE '%Value%'"},
        {"Wild Cards - ", "The % (percent sign) indicates there can be characters before or after the value.",
         ""},
    };
    return entries;
}

// A style is set whole before the text it is for: a line break carries no format to what follows it.
void frmSyntax::SetStyle(const QString& font, double size, bool bold, bool italic) {
    rtbSyntax->SetSelFontName(font);
    rtbSyntax->SetSelFontSize(size);
    rtbSyntax->SetSelBold(bold);
    rtbSyntax->SetSelItalic(italic);
}

void frmSyntax::DoStatement() {
    SetStyle(QStringLiteral("Times New Roman"), 12, false, true);
}

void frmSyntax::EndStatement() {
    SetStyle(QStringLiteral("Arial"), 12, false, false);
}

void frmSyntax::Form_Load() {
    // Takes three quarters of the usable screen width, multiplying before dividing: 1920 pixels
    // give 1440, then converted to twips. Without a primary screen the width stays as it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetWidth(vb::PixelsToTwips(screen->availableGeometry().width() * 3 / 4));
    const QString arial = QStringLiteral("Arial");
    vb::RichTextBox& box = *rtbSyntax;
    SetStyle(arial, 18, true, false);
    box.SetSelText(QStringLiteral("Basic SQL Commands"));
    EndStatement();
    box.SetSelText(kCrLf + kCrLf);
    const QList<Entry>& entries = Entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SetStyle(arial, 12, true, false);
        box.SetSelText(entries[i].heading);
        EndStatement();
        const bool last = i + 1 == entries.size();
        box.SetSelText(entries[i].description + (last ? QString() : kCrLf));
        // The last entry ends with its description and no line break, so the text has no blank
        // lines at its end.
        if (last) break;
        DoStatement();
        box.SetSelText(entries[i].example + kCrLf + kCrLf);
        EndStatement();
    }
    box.SetSelStart(0); // opens scrolled to the top
    CenterOnScreen();
}

void frmSyntax::Form_Resize() {
    // Keeps a margin of 60 twips on every side, hence 120 off each dimension: a width of 6000
    // leaves 5880. The floor of 0 keeps a very small window from giving the box a negative size.
    rtbSyntax->Move(60, 60, std::max(0, ScaleWidth() - 120), std::max(0, ScaleHeight() - 120));
}

void frmSyntax::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zeroing the code swallows the key, so the box does not handle Escape as well.
    KeyAscii = 0;
    vb::Unload(this);
}
