// A text read only as far as its reader looks into it: a rich-text box's text read from the box a piece
// at a time (a key typed into a large page reads the text around it, not the page), or a whole text at
// hand, which reads as itself. A box that holds its whole text beside the view at the moment (just after
// a page is loaded or rewritten) is read there, shared, not copied out piece by piece. Positions are
// UTF-16 units, as the box counts them.
//
// The text must not change while this object lives; every piece it gave stays valid as long as it does.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace vb {

class RichTextBox;

class TextPieces {
public:
    // A whole text (shared, not copied).
    TextPieces(const QString& text); // NOLINT(google-explicit-constructor): a text reads as itself
    TextPieces(const char* text) : TextPieces(QString::fromUtf8(text)) {} // NOLINT: as a QString would
    explicit TextPieces(const RichTextBox& box);
    TextPieces(const TextPieces&) = delete;
    TextPieces& operator=(const TextPieces&) = delete;

    qsizetype size() const { return m_size; }
    // The unit at i; 0 outside the text.
    QChar at(qsizetype i) const {
        if (m_inWhole) return i >= 0 && i < m_size ? m_whole[i] : QChar();
        if (i >= m_from && i < m_from + m_window.size()) return m_window[i - m_from];
        return readAt(i);
    }
    QChar operator[](qsizetype i) const { return at(i); }
    // [from, to) of the text, clipped to it, as one stretch.
    QStringView Piece(qsizetype from, qsizetype to) const;
    // The first ASCII character c in [from, to) of the text, -1 when there is none; LastIndexOf the last.
    qsizetype IndexOf(char c, qsizetype from, qsizetype to) const;
    qsizetype LastIndexOf(char c, qsizetype from, qsizetype to) const;
    // The whole text when it is at hand (a box's when the box holds it).
    const QString* Whole() const { return m_inWhole ? &m_whole : nullptr; }
    // What this is the text of: the same for every TextPieces of one text.
    const void* Source() const;

private:
    QChar readAt(qsizetype i) const;
    void cover(qsizetype from, qsizetype to) const;

    QString m_whole;
    bool m_inWhole = true; // read in m_whole, else from the box a window at a time
    const RichTextBox* m_box = nullptr;
    qsizetype m_size = 0;
    mutable QString m_window; // [m_from, m_from + its size) of the box's text
    mutable qsizetype m_from = 0;
    mutable std::vector<QString> m_given; // the windows before it grew: pieces of them still read
};

} // namespace vb
