// What the rich-text control's view holds and shows, read from the view itself.
#pragma once

#include "platform/RichTextBox.h"

#include <QString>

namespace testenv {

// The view's own text (every line break as the view holds it).
inline QString ViewText(const vb::RichTextBox& box) {
    const QsciScintillaBase* view = box.view();
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* bytes =
        static_cast<const char*>(view->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return vb::FileIO::FromUtf8(QByteArrayView(bytes, length));
}

// The view's lines, each without its line break.
inline QStringList ViewLines(const vb::RichTextBox& box) {
    const QsciScintillaBase* view = box.view();
    const auto* bytes =
        static_cast<const char*>(view->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    QStringList lines;
    const long count = view->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    for (long line = 0; line < count; ++line) {
        const long startByte = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long endByte = view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        lines << vb::FileIO::FromUtf8(QByteArrayView(bytes + startByte, endByte - startByte));
    }
    return lines;
}

// The first position of each line of a text: CR LF, CR and LF each end one.
inline QList<qsizetype> ModelLineStarts(const QString& text) {
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) starts << i + 1;
    }
    return starts;
}

// The colour the view draws the character at pos in (its line gets its styles first).
inline vb::OleColor ViewColorAt(const vb::RichTextBox& box, qsizetype pos) {
    const QsciScintillaBase* view = box.view();
    box.PosFromChar(pos);
    const long v = box.ToView(pos);
    constexpr int kColourIndicator = 8;
    if (view->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, v) & (1 << kColourIndicator))
        return vb::OleColor(
            view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kColourIndicator, v) & 0xFFFFFF);
    const long style = view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, v) & 0xFF;
    return vb::OleColor(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style));
}

// Whether the view wraps lines at its edge.
inline bool ViewWraps(const vb::RichTextBox& box) {
    return box.view()->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) != QsciScintillaBase::SC_WRAP_NONE;
}

// A control of the given size shown on its own and holding the focus, as a test's fresh control; the
// caller waits for it to be exposed.
inline vb::RichTextBox* ShownBox(int width, int height) {
    auto* box = new vb::RichTextBox();
    box->resize(width, height);
    box->show();
    box->SetFocus();
    return box;
}

} // namespace testenv
