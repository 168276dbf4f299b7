#include "platform/PlainXml.h"

#include <utility>
#include <vector>

namespace vb::PlainXml {

namespace {

// Deeper documents and longer names are left to the full parser, whose own limits lie far beyond.
constexpr qsizetype kDeepest = 100;
constexpr qsizetype kLongestName = 1000;

using Attributes = std::vector<std::pair<QByteArrayView, QByteArrayView>>;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// Reads the bytes front to back; every step is false at anything outside the plain kind.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool Document(XmlOutline& outline) {
        if (m_bytes.isEmpty()) return false;
        for (char c : m_bytes)
            if (!isBlank(c) && (c < 0x20 || c > 0x7e)) return false;
        if (startsWith("<?xml") && isBlank(peek(5)) && !declaration()) return false;
        if (!misc() || !take("<")) return false;
        std::vector<QByteArrayView> open;
        for (;;) {
            // Just after the "<" of a start tag.
            QByteArrayView tag;
            Attributes attributes;
            bool empty = false;
            if (!startTag(tag, attributes, empty)) return false;
            if (open.empty()) {
                outline.rootName = QString::fromLatin1(tag);
            } else if (open.size() == 1) {
                XmlOutline::Element e{QString::fromLatin1(tag), {}};
                for (const auto& [name, value] : attributes)
                    e.attributes.append({QString::fromLatin1(name), QString::fromLatin1(value)});
                outline.children.append(std::move(e));
            }
            if (!empty) {
                if (qsizetype(open.size()) >= kDeepest) return false;
                open.push_back(tag);
            }
            // Blanks, comments and end tags up to the next start tag, or the end of the document.
            for (;;) {
                if (open.empty()) return misc() && m_at == m_bytes.size();
                if (!misc()) return false;
                if (take("</")) {
                    QByteArrayView closing;
                    if (!name(closing) || closing != open.back()) return false;
                    blanks();
                    if (!take(">")) return false;
                    open.pop_back();
                    continue;
                }
                if (!take("<")) return false; // text
                break;
            }
        }
    }

private:
    char peek(qsizetype ahead = 0) const {
        return m_at + ahead < m_bytes.size() ? m_bytes[m_at + ahead] : '\0';
    }
    bool startsWith(QByteArrayView what) const { return m_bytes.sliced(m_at).startsWith(what); }
    bool take(QByteArrayView what) {
        if (!startsWith(what)) return false;
        m_at += what.size();
        return true;
    }
    // Whether there were any.
    bool blanks() {
        const qsizetype from = m_at;
        while (m_at < m_bytes.size() && isBlank(m_bytes[m_at]))
            ++m_at;
        return m_at > from;
    }
    // Blanks and comments.
    bool misc() {
        for (;;) {
            blanks();
            if (!take("<!--")) return true;
            // A comment holds no "--" but its end.
            const qsizetype end = m_bytes.indexOf(QByteArrayView("--"), m_at);
            if (end < 0 || end + 2 >= m_bytes.size() || m_bytes[end + 2] != '>') return false;
            m_at = end + 3;
        }
    }
    // A name of ASCII letters, digits, "_", "." and "-" (no prefix); those beginning with "xml" are
    // reserved (xmlns, xml:space).
    bool name(QByteArrayView& out) {
        const qsizetype from = m_at;
        if (!isLetter(peek()) && peek() != '_') return false;
        while (m_at < m_bytes.size() && isNameChar(m_bytes[m_at]))
            ++m_at;
        out = m_bytes.sliced(from, m_at - from);
        return out.size() <= kLongestName &&
               !(out.size() >= 3 && QByteArrayView(out.first(3)).compare("xml", Qt::CaseInsensitive) == 0);
    }
    // A quoted value with no markup, reference or blank other than a space (which a load would change).
    bool quoted(QByteArrayView& out) {
        const char quote = peek();
        if (quote != '"' && quote != '\'') return false;
        const qsizetype from = ++m_at;
        for (; m_at < m_bytes.size() && m_bytes[m_at] != quote; ++m_at) {
            const char c = m_bytes[m_at];
            if (c == '<' || c == '&' || (c != ' ' && isBlank(c))) return false;
        }
        if (m_at == m_bytes.size()) return false;
        out = m_bytes.sliced(from, m_at - from);
        ++m_at;
        return true;
    }
    bool equalsQuoted(QByteArrayView& value) {
        blanks();
        if (!take("=")) return false;
        blanks();
        return quoted(value);
    }
    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two optional.
    bool declaration() {
        m_at += 5;
        QByteArrayView value;
        if (!blanks() || !take("version") || !equalsQuoted(value) || value != "1.0") return false;
        bool spaced = blanks();
        if (spaced && take("encoding")) {
            if (!equalsQuoted(value) || value.compare("UTF-8", Qt::CaseInsensitive) != 0) return false;
            spaced = blanks();
        }
        if (spaced && take("standalone")) {
            if (!equalsQuoted(value) || (value != "yes" && value != "no")) return false;
            blanks();
        }
        return take("?>");
    }
    // The rest of a start tag after its "<": the name, attributes each after a blank and named once,
    // and ">" or "/>" (empty).
    bool startTag(QByteArrayView& tag, Attributes& attributes, bool& empty) {
        if (!name(tag)) return false;
        for (;;) {
            const bool spaced = blanks();
            if (take("/>")) {
                empty = true;
                return true;
            }
            if (take(">")) return true;
            QByteArrayView attribute, value;
            if (!spaced || !name(attribute) || !equalsQuoted(value)) return false;
            for (const auto& known : attributes)
                if (known.first == attribute) return false;
            attributes.emplace_back(attribute, value);
        }
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

std::optional<XmlOutline> Read(QByteArrayView bytes) {
    XmlOutline outline;
    if (!Reader(bytes).Document(outline)) return std::nullopt;
    return outline;
}

} // namespace vb::PlainXml
