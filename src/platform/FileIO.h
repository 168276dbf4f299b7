// Whole-file reads and writes. A write goes to a temporary file in the same folder that is renamed
// over the target, so a failure leaves the old file whole. Text files keep their encoding.
#pragma once

#include <QByteArray>
#include <QString>

namespace vb::FileIO {

// Error 53 (file not found) or 75 (access error), the description naming the path and the reason.
QByteArray ReadAll(const QString& path);
// Error 75 (or 76 for a missing folder) naming the path and the reason; the old file stays whole.
void WriteAtomic(const QString& path, const QByteArray& bytes, bool userOnly = false);
// A scratch file the program rebuilds whenever it needs it (a preview page in the temporary folder): also
// renamed over the target, so a reader never sees half of it, but not forced to the disk first. Errors as
// WriteAtomic's; the file is readable by the user alone.
void WriteScratch(const QString& path, const QByteArray& bytes);

// Test seam: every write to a file inside folder fails as a denied write would ("" clears it).
void SetFailWritesUnder(const QString& folder);
bool WriteFailsFor(const QString& path);

enum class Encoding { Utf8, Utf8Bom, Windows1252 };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// UTF-8 when the bytes are valid UTF-8 (a BOM is remembered and dropped from the text), else Windows-1252.
DecodedText Decode(const QByteArray& bytes);
QByteArray Encode(const QString& text, Encoding encoding);
QString FromWindows1252(const QByteArray& bytes);
QByteArray ToWindows1252(const QString& text); // characters it cannot hold become "?"

} // namespace vb::FileIO
