// Create Table From Text: tab-delimited lines selected in the editor become the rows and cells of a table.
#include "commands/TableFromTextCommands.h"

#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"

#include <QCoreApplication>

void TableFromTextCommands::mnuCreateTable_Click() {
    vb::ScopedHourglass hourglass;
    TableFromText();
}

QString TableFromTextCommands::FormatCells(const QString& line) {
    // Every field a TAB ends gets a line of its own; the last field follows on the same line.
    QString cells;
    qsizetype pos = 0;
    for (qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0;
         tab = line.indexOf(QLatin1Char('\t'), pos)) {
        cells += QStringLiteral("\r\n\t\t<td>") + line.mid(pos, tab - pos) + QStringLiteral("</td>");
        pos = tab + 1;
    }
    return cells + QStringLiteral("<td>") + line.mid(pos) + QStringLiteral("</td>");
}

void TableFromTextCommands::TableFromText() {
    // The hourglass and the update lock are released on every path, a failure included.
    Writing::WriteStep step(Writing::WriteStep::kHourglass | Writing::WriteStep::kUpdateLock);
    vb::RichTextBox& txt = step.Box();
    const QString selected = txt.SelText();
    if (selected.isEmpty()) {
        vb::MsgBox(QStringLiteral("You must have Tab Delimited Text Selected"), vb::vbOKOnly);
        return;
    }
    const qsizetype start = txt.SelStart();
    const QString crlf = QStringLiteral("\r\n");
    QString rows;
    qsizetype pos = 0;
    while (pos < selected.size()) {
        qsizetype end = selected.indexOf(crlf, pos);
        if (end < 0) end = selected.size();
        rows += QStringLiteral("\t<tr>") + FormatCells(selected.mid(pos, end - pos)) +
                QStringLiteral("</tr>") + crlf;
        pos = end + crlf.size();
    }
    step.Write(QStringLiteral("<table>") + crlf + rows + QStringLiteral("</table>") + crlf);
    txt.SetSelStart(start);
    QCoreApplication::processEvents();
    Frame().ColorAllTags();
    txt.SetSelStart(0);
}
