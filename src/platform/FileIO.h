// Whole-file reads and writes. A write goes to a temporary file in the same folder that is renamed
// over the target, so a failure leaves the old file whole. Text files keep their encoding.
#pragma once

#include "platform/VbError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vb::FileIO {

// Paths as the system holds them, bytes. A name that is not valid UTF-8 keeps its bytes: each byte that
// is no part of a UTF-8 character travels in the text as U+DC80 + (byte - 0x80), a code no UTF-8 text
// holds, and goes back to the system as that byte. Valid UTF-8 is plain UTF-8 both ways.
QByteArray NativePath(const QString& path);
QString PathFromNative(const QByteArray& native);

// What a file looked like on disk (its identity, size and modification time), to tell whether another
// program wrote or replaced it since. A stamp of a missing file is empty.
struct DiskStamp {
    bool exists = false;
    qint64 device = 0, inode = 0, size = 0, modifiedNs = 0;
    bool operator==(const DiskStamp&) const = default;
};
DiskStamp StampOf(const QString& path);
// The stamp of an open file.
DiskStamp StampOf(int fd);

// What WriteAtomic raises when the file no longer has the stamp it was to be replaced under: another
// program changed it, and it was left as it is.
class ChangedOnDisk : public VbError {
public:
    using VbError::VbError;
};

// Error 53 (file not found) or 75 (access error, or a failed read), the description naming the path and
// the reason.
QByteArray ReadAll(const QString& path);
// Error 75 (or 76 for a missing folder) naming the path and the reason; the old file stays whole.
// What the old file had is kept: its mode, owner and group, its access list and extended attributes (else
// the file is written in place, which keeps them; a file that then cannot be written says so), its hard
// links (a file with several names is written in place), and a symlink stays a link to the file written.
// A file written in place has its old text copied aside and the new text copied in full to a temporary
// file first; a failed write puts the old text back. The new text is written beside the file as
// ".<name>.webrix-save" (platform/SaveTemporaries.h): what a save ended by force left there goes at the
// file's next save. A file size limit fails the write (EFBIG) instead of ending the program. flush false
// leaves the new text to the system's own time for the disk (as command-line tools do, for a run over
// thousands of files): the rename still keeps either the old or the new text whole.
// With unchangedSince, the file is replaced only while it still has that stamp, checked once the new text
// is written in full, at the last moment: a file another program changed is left as it is (error 75, as
// ChangedOnDisk). Any other error is the write's own failure, though the file may show it (written in
// place, its old text put back, or kept aside where even that failed).
void WriteAtomic(const QString& path, const QByteArray& bytes, bool userOnly = false, bool flush = true,
                 const DiskStamp* unchangedSince = nullptr);
// Where a write to path puts its file: a symlink, or a chain of them, followed to the file it names (the
// links stay); path itself when it names none. A file written to be put in place there is made beside it.
QString ReplacedFile(const QString& path);
// Puts the file at written, which holds the new text in full (a download), in place at path as WriteAtomic
// puts its own new file: renamed over the file there once it has that file's mode, owner, group, access
// list and extended attributes, so its bytes are never copied. That is done when written is a plain file
// of this user's with one name in the folder of ReplacedFile(path), and the file there has one name (or is
// not there yet); otherwise (the file has several names, or written cannot be given what it has) the
// bytes are copied a piece at a time as WriteAtomic writes, and written stays. True when written was
// renamed (it is gone). Errors as WriteAtomic's; a written file that cannot be read raises error 75
// naming it.
bool PutInPlace(const QString& path, const QString& written, bool flush = true);
// A scratch file the program rebuilds whenever it needs it (a preview page in the temporary folder): also
// renamed over the target, so a reader never sees half of it, but not forced to the disk first. Errors as
// WriteAtomic's; the file is readable by the user alone.
void WriteScratch(const QString& path, const QByteArray& bytes);

// Deletes one file: error 53 when it is not there, 75 when it cannot be removed (the description naming
// the path and the reason). A folder is not a file.
void Remove(const QString& path);

// Test seam: every write to a file inside folder fails as a denied write would ("" clears it).
void SetFailWritesUnder(const QString& folder);
bool WriteFailsFor(const QString& path);

// Test seam: memory for a whole file of more than bytes is refused, as the system refuses memory it does
// not have (0 clears it). A reader calls CheckMemoryFor before it takes the memory: it throws
// std::bad_alloc, as the allocation itself would.
void SetMemoryLimit(qint64 bytes);
void CheckMemoryFor(qint64 bytes);

// Test seam: a new file cannot be given the old one's access list and extended attributes, as on a
// filesystem that refuses one of them, so WriteAtomic writes the old file in place (false clears it).
void SetAttributesRefused(bool refused);

// Test seam: runs with the target's path when WriteAtomic has written the new text in full, just before
// the target is checked and replaced (another program's write at that moment). Empty clears it.
void SetBeforeReplace(std::function<void(const QString& path)> hook);

// True when the file at path (a symlink followed) is the user's own and its mode does not let its owner
// write it: a save would still replace it, as the folder allows, and so asks first.
bool IsReadOnly(const QString& path);

enum class Encoding { Utf8, Utf8Bom, Windows1252, Utf16Le, Utf16Be };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
    qsizetype utf8Bytes = -1; // read as UTF-8: the text's length in UTF-8 (its bytes less the BOM)
    DiskStamp stamp;          // read from a file: how the file stood when it was read (ReadText)
};

// UTF-16 when the bytes begin with its byte-order mark (little- or big-endian) and hold whole, paired
// code units; else UTF-8 when the bytes are valid UTF-8 (a BOM is remembered and dropped from the
// text); else Windows-1252. Every byte sequence is read as one of them and written back unchanged.
DecodedText Decode(const QByteArray& bytes);
// Whether a file whose bytes begin with start is text, as Decode reads it: a UTF-16 byte-order mark
// makes it text; else a NUL byte among them makes it no text file (a picture, a program).
bool IsTextStart(QByteArrayView start);
// Decode(ReadAll(path)), read a piece at a time straight into the text: a large page's bytes are never
// all held beside it. Errors as ReadAll's, and a failed read is one too.
DecodedText ReadText(const QString& path);
// What takes a text read a piece at a time (ReadTextInPieces), in the order of these calls: Begin, then
// Expect, Append as the text comes, and, when the file turns out to be Windows-1252 after all, KeepFirst
// with a second Expect before the rest comes. A file another program wrote while it was read is read
// again from Begin.
class TextReceiver {
public:
    virtual ~TextReceiver() = default;
    // A read begins: what was handed on before is dropped. The file holds fileBytes now.
    virtual void Begin(qsizetype fileBytes) = 0;
    // The whole text will be about this many bytes in UTF-8.
    virtual void Expect(qsizetype utf8Bytes) = 0;
    // The next piece of the text (a surrogate pair or a CR LF pair may be parted between two pieces).
    virtual void Append(QStringView piece) = 0;
    // Only the first `units` of what was handed on are kept (all of them ASCII); the rest comes again.
    virtual void KeepFirst(qsizetype units) = 0;
};
// ReadText with the text handed to `into` as it is decoded, never held whole here (the result's text
// is empty): a page can be read into what keeps it with no second copy of it. Errors as ReadText's; one
// raised before `into` was begun has left it as it was.
DecodedText ReadTextInPieces(const QString& path, TextReceiver& into);
// A name or a line of a protocol, which carries no byte-order mark: UTF-8 when valid (every character
// kept), else Windows-1252.
DecodedText DecodeLine(const QByteArray& bytes);
// The text in encoding (UTF-16 and UTF-8 with a BOM begin with it). A character the encoding cannot
// hold is never written as another: error 75, the description naming path (when given), the character,
// its line and the encoding.
QByteArray Encode(const QString& text, Encoding encoding, const QString& path = QString());
// Where text first holds a character that encoding cannot hold, -1 when it holds none: Windows-1252
// holds 256 characters, and no encoding holds half of a surrogate pair.
qsizetype FirstUnencodable(const QString& text, Encoding encoding);
// The character at text[at] as a message names it, with its line: "\"→\" (U+2192) on line 3".
QString DescribeCharacter(const QString& text, qsizetype at);
// "UTF-8", "UTF-8 with a byte-order mark", "Windows-1252", "UTF-16 little-endian", "UTF-16 big-endian".
QString EncodingName(Encoding encoding);
QString FromWindows1252(const QByteArray& bytes);
// UTF-8 bytes as text with every character kept: QString::fromUtf8 drops a leading U+FEFF as a
// byte-order mark. Invalid bytes become U+FFFD.
QString FromUtf8(QByteArrayView bytes);
QByteArray ToWindows1252(const QString& text); // characters it cannot hold become "?"

} // namespace vb::FileIO
