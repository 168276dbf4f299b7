#include "search/SavedSearchSettings.h"

#include "base/mdlUtil.h"
#include "platform/FileIO.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace SavedSearchSettings {

namespace {

constexpr int kGroup = 10;

struct Contents {
    bool exists = false;
    QByteArray bytes;
    vb::FileIO::DecodedText decoded;
    QStringList lines;
    QString error; // the file is there but could not be read
};

// The file's lines: a line ends at CR LF, CR or LF; a last line without its end counts too.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

Contents load() {
    Contents c;
    const QString path = FilePath();
    if (!QFileInfo::exists(path)) return c;
    c.exists = true;
    try {
        c.bytes = vb::FileIO::ReadAll(path);
    } catch (const vb::VbError& e) {
        c.error = e.Description();
        return c;
    }
    c.decoded = vb::FileIO::Decode(c.bytes);
    c.lines = splitLines(c.decoded.text);
    return c;
}

QStringList namesOf(const QStringList& lines) {
    QStringList names;
    for (qsizetype i = 1; i < lines.size(); i += kGroup)
        names.append(lines[i]);
    return names;
}

// A check box value: the number the line starts with, rounded half to even; out of 0..2 it is 0.
int flagValue(const QString& line) {
    const double v = std::nearbyint(vb::Val(line));
    return (v >= 0 && v <= 2) ? static_cast<int>(v) : 0;
}

QByteArray encoded(const QString& text, vb::FileIO::Encoding encoding) {
    // A file from a single-byte system becomes UTF-8 with its first rewrite; the others keep theirs.
    const bool singleByte = encoding == vb::FileIO::Encoding::Windows1252;
    return vb::FileIO::Encode(text, singleByte ? vb::FileIO::Encoding::Utf8 : encoding, FilePath());
}

// Where the first `count` lines of text end, their line breaks included (lines as splitLines finds them).
qsizetype endOfLines(const QString& text, qsizetype count) {
    qsizetype at = 0;
    for (qsizetype n = 0; n < count && at < text.size(); ++n) {
        while (at < text.size() && text[at] != QLatin1Char('\r') && text[at] != QLatin1Char('\n'))
            ++at;
        if (at == text.size()) break;
        if (text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n')) ++at;
        ++at;
    }
    return at;
}

// Empty lines after the last whole entry (the file edited by hand): the next entry would start among
// them and be read from the wrong lines.
bool endsInEmptyLines(const QStringList& lines) {
    const qsizetype whole = lines.size() / kGroup * kGroup;
    if (whole == lines.size()) return false;
    for (qsizetype i = whole; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) return false;
    return true;
}

QString writeFailed(const vb::VbError& e) {
    return QStringLiteral("The saved settings could not be written to ") + FilePath() + QStringLiteral(".") +
           vb::vbCr + e.Description();
}

} // namespace

QString FilePath() {
    return mdlUtil::AppFolder() + QStringLiteral("zuv.ini");
}

QStringList Names() {
    return namesOf(load().lines);
}

Applied Read(int k) {
    Applied a;
    if (k < 0) return a;
    const QStringList lines = load().lines;
    const qsizetype n = lines.size();
    const qsizetype nameLine = qsizetype(kGroup) * k + 1;
    // The entry's values follow its name; each one counts only when a further line follows it, as the
    // last flag needs no such line.
    QString* texts[] = {&a.entry.find, &a.entry.replace, &a.entry.extension, &a.entry.folder};
    int* flags[] = {&a.entry.ignoreCase, &a.entry.includeSubfolders, &a.entry.log, &a.entry.searchOnly};
    bool complete = n > nameLine + 1;
    if (complete) a.entry.name = lines[nameLine];
    for (int v = 0; complete && v < 8; ++v) {
        const qsizetype at = nameLine + 1 + v;
        if (v < 7 && n <= at + 1) {
            complete = false;
            break;
        }
        if (v < 4)
            *texts[v] = lines[at];
        else
            *flags[v - 4] = flagValue(lines[at]);
        a.valuesRead = v + 1;
    }
    if (!complete)
        a.message = mdlUtil::AppFolder() + QStringLiteral("zuv.ini is corrupt.") + vb::vbCr +
                    QStringLiteral("Delete file and resave settings.");
    return a;
}

QString Save(const Entry& e) {
    Contents c = load();
    if (!c.error.isEmpty())
        return QStringLiteral("The saved settings in ") + FilePath() + QStringLiteral(" could not be read.") +
               vb::vbCr + c.error;
    if (!e.name.isEmpty() && namesOf(c.lines).contains(e.name))
        return QStringLiteral("Sorry, ") + e.name + QStringLiteral(" is a duplicate.") + vb::vbCr +
               QStringLiteral("Please pick a different title.");
    if (e.name.isEmpty()) return QStringLiteral("You must select a name");
    // Each value must stay on its own line, or every later entry would be read from the wrong lines.
    const std::pair<const QString*, const char*> fields[] = {{&e.name, "The name"},
                                                             {&e.find, "The Search text"},
                                                             {&e.replace, "The Replace text"},
                                                             {&e.extension, "The extension"},
                                                             {&e.folder, "The folder"}};
    for (const auto& [text, what] : fields)
        if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n')))
            return QString::fromLatin1(what) + QStringLiteral(" holds a line break, which ") + FilePath() +
                   QStringLiteral(" cannot store.") + vb::vbCr +
                   QStringLiteral("Please remove it before saving.");

    const QStringList lines = {QString(),
                               e.name,
                               e.find,
                               e.replace,
                               e.extension,
                               e.folder,
                               QString::number(e.ignoreCase),
                               QString::number(e.includeSubfolders),
                               QString::number(e.log),
                               QString::number(e.searchOnly)};
    QString entryText = lines.join(vb::vbCrLf) + vb::vbCrLf;
    // Lines after the last whole entry that are not all empty (a line typed into the file, an entry cut
    // short) are made a whole group with empty lines: the new entry then begins a group of its own and
    // reads back whole, and nothing the file held is lost.
    if (const qsizetype partial = c.lines.size() % kGroup; partial > 0 && !endsInEmptyLines(c.lines))
        entryText.prepend(QString(vb::vbCrLf).repeated(kGroup - partial));
    // A last line left without its end (the file edited by hand) is ended first: the entry's own first
    // line would otherwise join it, and every entry from here on would be read one line early.
    if (!c.bytes.isEmpty() && !c.bytes.endsWith('\n') && !c.bytes.endsWith('\r'))
        entryText.prepend(vb::vbCrLf);
    try {
        QByteArray bytes;
        if (!c.exists)
            bytes = entryText.toUtf8();
        else if (endsInEmptyLines(c.lines))
            bytes = encoded(
                c.decoded.text.left(endOfLines(c.decoded.text, c.lines.size() / kGroup * kGroup)) + entryText,
                c.decoded.encoding);
        else if (c.decoded.encoding == vb::FileIO::Encoding::Utf8 ||
                 c.decoded.encoding == vb::FileIO::Encoding::Utf8Bom)
            bytes = c.bytes + entryText.toUtf8();
        else
            bytes = encoded(c.decoded.text + entryText, c.decoded.encoding);
        vb::FileIO::WriteAtomic(FilePath(), bytes);
    } catch (const vb::VbError& err) {
        return writeFailed(err);
    }
    return QString();
}

QString Delete(int k) {
    if (k < 0) return QString();
    Contents c = load();
    if (!c.exists) return QString();
    if (!c.error.isEmpty())
        return QStringLiteral("The saved settings in ") + FilePath() + QStringLiteral(" could not be read.") +
               vb::vbCr + c.error;
    if (namesOf(c.lines).size() <= 1) {
        if (!QFile::remove(FilePath()))
            return QStringLiteral("The saved settings file ") + FilePath() +
                   QStringLiteral(" could not be deleted.");
        return QString();
    }
    // Keep lines until k whole groups are kept, then drop the next ten.
    QStringList kept;
    qsizetype i = 0;
    bool dropped = false;
    while (i < c.lines.size()) {
        kept.append(c.lines[i++]);
        if (!dropped && kept.size() / kGroup == k) {
            if (c.lines.size() - i < kGroup)
                return QStringLiteral("INI file is corrupt.") +
                       QStringLiteral("If this message persists, delete ") + FilePath();
            i += kGroup;
            dropped = true;
        }
    }
    kept = kept.mid(0, kept.size() / kGroup * kGroup);
    QString text;
    for (const QString& line : std::as_const(kept))
        text += line + vb::vbCrLf;
    try {
        vb::FileIO::WriteAtomic(FilePath(), encoded(text, c.decoded.encoding));
    } catch (const vb::VbError& err) {
        return writeFailed(err);
    }
    return QString();
}

} // namespace SavedSearchSettings
