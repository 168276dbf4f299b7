/*
 * Runs a procedure's body behind an error boundary and shows what it raises in one message box;
 * small helpers for keys, colours and text search stand beside this. Trap and TrapAssistant let
 * vb::CatchToErr turn a failure into the pending vb::Err, which ReportError prints and then
 * clears. That state is shared, so nothing may overwrite it between the catch and the report.
 */
#include "base/HTMLModule.h"

#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/VbError.h"

#include <QDate>
#include <QTime>

namespace HTMLModule {

void ReportError(const QString& callerText) {
    const QString crlf = QStringLiteral("\r\n");
    vb::ErrObject& err = vb::Err();
    const vb::AppObject& app = vb::App();
    QString message = QStringLiteral("Time: ") + QTime::currentTime().toString(QStringLiteral("h:mm:ss AP")) +
                      QStringLiteral(" Date: ") + QDate::currentDate().toString(QStringLiteral("M/d/yyyy")) +
                      crlf + crlf + callerText + crlf + crlf +
                      QStringLiteral("The following error has occurred: ") + crlf + crlf +
                      QStringLiteral("Error Number: ") + QString::number(err.Number) + crlf +
                      QStringLiteral("Version Number ") + QString::number(app.Major) + QLatin1Char('.') +
                      QString::number(app.Minor) + QString::number(app.Revision) + crlf +
                      QStringLiteral("Error Message: ") + err.Description + crlf + crlf +
                      QStringLiteral("Please record this info or Screen-Capture to report it to Tamberlin");
    vb::MsgBox(message, vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Application Error"));
    err.Clear();
}

QString Caller(const QString& form, const QString& proc) {
    return QStringLiteral("Form Name: ") + form + QStringLiteral("\r\nProc Name: ") + proc;
}

bool Trap(const QString& callerText, const std::function<void()>& body) {
    if (vb::CatchToErr(body)) return true;
    ReportError(callerText);
    return false;
}

bool TrapAssistant(vb::Form* assistant, const QString& callerText, const std::function<void()>& body,
                   NoEditor noEditor) {
    if (vb::CatchToErr(body)) return true;
    // A missing editor is an expected state, so its error is cleared unseen; the false result
    // still tells the caller that body did not finish.
    if (vb::Err().Number == vb::errObjectNotSet) {
        vb::Err().Clear();
        if (noEditor == NoEditor::Hide)
            assistant->Hide();
        else
            vb::Unload(assistant);
        return false;
    }
    ReportError(callerText);
    return false;
}

void NumericKeyFilter(int& keyAscii) {
    if ((keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8) return;
    keyAscii = 0;
}

QString ColorToHtmlHex(qint32 color) {
    quint32 c = static_cast<quint32>(color);
    auto two = [](quint32 v) {
        return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // The lowest byte is red, so 0x336699 gives 996633.
    return two(c) + two(c >> 8) + two(c >> 16);
}

qsizetype PositionAfterLast(const QString& text, const QString& find) {
    qsizetype result = 1;
    // An empty find would match at each position and push the result past the end of the text.
    if (find.isEmpty()) return result;
    qsizetype from = 0;
    while (true) {
        qsizetype p = text.indexOf(find, from, Qt::CaseSensitive);
        if (p < 0) break;
        result = p + 2; // one past the hit's first character, 1-based
        // Moves on by one character, so overlapping hits count: aa in aaa is found at 0 and 1, and
        // the result is 3.
        from = p + 1;
    }
    return result;
}

} // namespace HTMLModule
