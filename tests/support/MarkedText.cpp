/*
 * Turns a marked string into plain text, one colour and bold flag per character, and a selection.
 * OpenMarked() applies that result to a new editor, CompareMarked() checks an editor against it,
 * and RunMarkedRow() does both around a command. Positions count characters of the plain text,
 * without the marks.
 */
#include "support/MarkedText.h"

#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"

#include <QtTest>

namespace testenv {

// For example, "a«b»[bc]" gives the text "abc", bold for the last two characters, selStart 1 and
// selLength 2.
MarkedText ParseMarked(const QString& marked) {
    MarkedText m;
    vb::OleColor color = 0;
    bool bold = false;
    qsizetype open = -1, close = -1, caret = -1;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        const QChar c = marked[i];
        if (c == u'«') {
            const qsizetype end = marked.indexOf(u'»', i);
            const QString mark = marked.mid(i + 1, end - i - 1);
            if (mark == u"b")
                bold = true;
            else if (mark == u"/b")
                bold = false;
            else
                color = static_cast<vb::OleColor>(mark.toUInt(nullptr, 16));
            m.hasFormats = true;
            i = end;
        } else if (c == u'[') {
            open = m.text.size();
        } else if (c == u']') {
            close = m.text.size();
        } else if (c == u'|') {
            caret = m.text.size();
        } else {
            m.text += c;
            m.colors << color;
            m.bold << bold;
        }
    }
    // A selection takes precedence over a caret, and "[" without "]" is an empty selection at that
    // place.
    if (open >= 0) {
        m.selStart = open;
        m.selLength = (close >= 0 ? close : open) - open;
    } else {
        m.selStart = caret >= 0 ? caret : m.text.size();
    }
    return m;
}

frmEdit* OpenMarked(const QString& marked) {
    const MarkedText m = ParseMarked(marked);
    frmEdit* w = OpenEditor(m.text);
    vb::RichTextBox& txt = *w->txtEdit;
    if (m.hasFormats) {
        // Each run of characters with equal colour and bold is formatted in one step, from i up to
        // but not including j.
        for (qsizetype i = 0; i < m.text.size();) {
            qsizetype j = i;
            while (j < m.text.size() && m.colors[j] == m.colors[i] && m.bold[j] == m.bold[i])
                ++j;
            txt.Select(i, j - i);
            txt.SetSelColor(m.colors[i]);
            txt.SetSelBold(m.bold[i]);
            i = j;
        }
        // Cleared after the formatting, so the window starts as unmodified.
        w->objDocument().Changed = false;
    }
    // Comes last, because the formatting loop moves the selection.
    txt.Select(m.selStart, m.selLength);
    return w;
}

// Makes line breaks visible in the failure message.
static QString shown(const QString& s) {
    QString t = s;
    return t.replace(QLatin1String("\r"), QLatin1String("\\r"))
        .replace(QLatin1String("\n"), QLatin1String("\\n"));
}

QString CompareMarked(const frmEdit& window, const QString& marked) {
    const MarkedText m = ParseMarked(marked);
    const vb::RichTextBox& txt = *window.txtEdit;
    // The text is compared first, since the format loop below uses positions of the expected text
    // in the editor.
    if (txt.Text() != m.text)
        return QStringLiteral("text\n  actual:   \"%1\"\n  expected: \"%2\"")
            .arg(shown(txt.Text()), shown(m.text));
    if (txt.SelStart() != m.selStart || txt.SelLength() != m.selLength)
        return QStringLiteral("selection: actual %1+%2, expected %3+%4")
            .arg(txt.SelStart())
            .arg(txt.SelLength())
            .arg(m.selStart)
            .arg(m.selLength);
    if (!m.hasFormats) return {};
    for (qsizetype i = 0; i < m.text.size(); ++i) {
        if (m.text[i] == u'\r' || m.text[i] == u'\n') continue;
        if (txt.ColorAt(i) != m.colors[i] || txt.BoldAt(i) != m.bold[i])
            return QStringLiteral("format at %1 ('%2'): actual %3%4, expected %5%6")
                .arg(i)
                .arg(m.text[i])
                .arg(txt.ColorAt(i), 0, 16)
                .arg(txt.BoldAt(i) ? QStringLiteral(" bold") : QString())
                .arg(m.colors[i], 0, 16)
                .arg(m.bold[i] ? QStringLiteral(" bold") : QString());
    }
    return {};
}

void ExpectMarked(const frmEdit& window, const QString& marked) {
    const QString diff = CompareMarked(window, marked);
    // QVERIFY2 returns from this function only; the calling test goes on after the failure is
    // recorded.
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void AddMarkedColumns() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
}

void MarkedRow(const char* name, const QString& start, const QString& command, const QString& expected) {
    // The values must follow the column order of AddMarkedColumns().
    QTest::newRow(name) << start << command << expected;
}

void RunMarkedRow(const Commands& commands, frmEdit** window) {
    QFETCH(QString, start);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    const bool tool = command.startsWith(QLatin1String("tool:"));
    // An unknown command fails the row before an editor is opened.
    QVERIFY2(tool || commands.contains(command), qPrintable(command));
    frmEdit* w = OpenMarked(start);
    // Handed out before the command runs, so a command can reach the new window through the
    // caller's pointer.
    if (window) *window = w;
    // The 5 skips the "tool:" prefix.
    if (tool)
        frmMain::instance().DispatchCommandTool(command.mid(5));
    else
        commands[command]();
    const QString diff = CompareMarked(*w, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

} // namespace testenv
