#include "platform/ChmCheck.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <strings.h>

namespace vb::ChmCheck {

namespace {

// What chmlib reads of the file's header (whatever its version) and of its directory's header.
constexpr quint64 kHeaderLength = 0x60;
constexpr quint64 kDirectoryHeaderLength = 0x54;
constexpr qsizetype kLeafHeader = 0x14;  // "PMGL": a block of entries
constexpr qsizetype kIndexHeader = 0x08; // "PMGI": a block of index entries
// chmlib takes a directory block into memory for every look-up; real files use 4 or 8 KB.
constexpr quint64 kMaxBlockLength = 1 << 20;
constexpr quint64 kMaxDirectoryLength = quint64(64) << 20;
constexpr quint64 kMaxName = 512; // the longest name chmlib holds
constexpr quint64 kMaxControlData = 256;
constexpr quint64 kResetTableLength = 0x28;
constexpr quint64 kMinControlData = 0x18;

const char* kResetTable = "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
                          "InstanceData/ResetTable";
const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

quint32 u32(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.data() + at);
}
qint32 i32(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.data() + at);
}
quint64 u64(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint64>(b.data() + at);
}

// A number of 7 bits a byte, the high bit set on every byte but its last; false when it runs past end.
bool number(QByteArrayView block, qsizetype& at, qsizetype end, quint64& value) {
    value = 0;
    while (at < end) {
        const auto byte = static_cast<unsigned char>(block[at++]);
        value = (value << 7) + (byte & 0x7F);
        if (byte < 0x80) return true;
    }
    return false;
}

struct Entry {
    QByteArray name;                          // ended by a zero, as chmlib compares it
    quint64 space = 0, start = 0, length = 0; // of a file entry
    quint64 page = 0;                         // of an index entry
};

struct Block {
    enum Kind { Files, Index, Other } kind = Other;
    qint32 next = -1; // the next block of file entries
    QList<Entry> entries;
};

class Directory {
public:
    Directory(QFile& file, quint64 size) : m_file(file), m_size(size) {}

    bool Read() {
        QByteArray header;
        if (!readAt(0, kHeaderLength, header) || !header.startsWith("ITSF")) return false;
        const qint32 version = i32(header, 4), headerLength = i32(header, 8);
        if (!((version == 2 && headerLength >= 0x58) || (version == 3 && headerLength >= 0x60))) return false;
        const quint64 dirOffset = u64(header, 0x48), dirLength = u64(header, 0x50);
        if (dirOffset > m_size || dirLength > m_size - dirOffset || dirLength < kDirectoryHeaderLength ||
            dirLength > kMaxDirectoryLength)
            return false;
        m_dataOffset = version == 3 ? u64(header, 0x58) : dirOffset + dirLength;
        if (m_dataOffset > m_size) return false;

        QByteArray dir;
        if (!readAt(dirOffset, dirLength, dir) || !dir.startsWith("ITSP") || i32(dir, 4) != 1 ||
            i32(dir, 8) != qint32(kDirectoryHeaderLength))
            return false;
        m_blockLength = u32(dir, 0x10);
        if (m_blockLength <= quint64(kLeafHeader) || m_blockLength > kMaxBlockLength) return false;
        const qint32 root = i32(dir, 0x1C);
        m_head = i32(dir, 0x20);
        m_root = root <= -1 ? m_head : root;
        m_blocks = dir.mid(qsizetype(kDirectoryHeaderLength));
        m_pages = qint64(quint64(m_blocks.size()) / m_blockLength);
        m_parsed.resize(m_pages);
        return isPage(m_head) && isPage(m_root);
    }

    // Every walk chmlib takes through the index (from the root) and along the blocks of entries (from
    // the head) ends, on sound blocks.
    bool WalksEnd() {
        QList<char> state(m_pages, 0); // 0 not seen, 1 on the path, 2 done
        if (!indexAcyclic(m_root, state)) return false;
        QList<bool> seen(m_pages, false);
        for (qint64 page = m_head; page != -1;) {
            if (seen[page]) return false;
            seen[page] = true;
            const Block* b = block(page);
            if (!b) return false;
            if (b->kind != Block::Files) break; // chmlib stops there
            page = b->next;
        }
        return true;
    }

    // The file entry chmlib finds for name, by the same walk.
    std::optional<Entry> Find(const char* name) {
        for (qint64 page = m_root; page != -1;) {
            const Block* b = block(page);
            if (!b) return std::nullopt;
            if (b->kind == Block::Files) {
                for (const Entry& e : b->entries)
                    if (::strcasecmp(e.name.constData(), name) == 0) return e;
                return std::nullopt;
            }
            if (b->kind != Block::Index) return std::nullopt;
            qint64 next = -1;
            for (const Entry& e : b->entries) {
                if (::strcasecmp(e.name.constData(), name) > 0) break;
                next = qint64(e.page);
            }
            page = next;
        }
        return std::nullopt;
    }

    // chmlib reads the reset table and the control data while it opens the file, and divides by half
    // the control data's window then, even when it has found the record wrong: the window must be read
    // whole and be at least 2.
    bool CompressionRecordsSafe() {
        const std::optional<Entry> table = Find(kResetTable), content = Find(kContent),
                                   control = Find(kControlData);
        if (!table || !content || !control) return true;
        if (table->space == 1 || content->space == 1 || control->space == 1) return true;
        QByteArray bytes;
        if (table->length < kResetTableLength || !readObject(*table, kResetTableLength, bytes) ||
            u32(bytes, 0) != 2)
            return true;                                    // chmlib leaves compression off
        if (control->length > kMaxControlData) return true; // chmlib refuses the file itself
        if (control->length < kMinControlData || !readObject(*control, control->length, bytes)) return false;
        quint32 window = u32(bytes, 0x10);
        if (u32(bytes, 8) == 2) window *= 0x8000; // as chmlib counts it, in 32 bits
        return window / 2 != 0;
    }

private:
    bool readAt(quint64 offset, quint64 length, QByteArray& out) {
        if (offset > m_size || length > m_size - offset || !m_file.seek(qint64(offset))) return false;
        out = m_file.read(qint64(length));
        return quint64(out.size()) == length;
    }

    bool readObject(const Entry& e, quint64 length, QByteArray& out) {
        return e.start <= m_size - m_dataOffset && readAt(m_dataOffset + e.start, length, out);
    }

    bool isPage(qint64 page) const { return page == -1 || (page >= 0 && page < m_pages); }

    // No index block leads back to itself (a depth-first walk, its path kept in state: 1 on the path,
    // 2 done).
    bool indexAcyclic(qint64 root, QList<char>& state) {
        struct Step {
            qint64 page;
            qsizetype child;
        };
        QList<Step> path;
        const auto enter = [&](qint64 page) {
            if (page == -1 || state[page] == 2) return true;
            if (state[page] == 1) return false;
            if (!block(page)) return false;
            state[page] = 1;
            path.append({page, 0});
            return true;
        };
        if (!enter(root)) return false;
        while (!path.isEmpty()) {
            Step& step = path.last();
            const Block* b = block(step.page);
            if (b->kind != Block::Index || step.child == b->entries.size()) {
                state[step.page] = 2;
                path.removeLast();
                continue;
            }
            if (!enter(qint64(b->entries[step.child++].page))) return false;
        }
        return true;
    }

    // The block at page, parsed once; null when it is damaged.
    const Block* block(qint64 page) {
        std::optional<Block>& b = m_parsed[page];
        if (!b) {
            Block parsed;
            if (!parse(QByteArrayView(m_blocks).sliced(qsizetype(page * qint64(m_blockLength)),
                                                       qsizetype(m_blockLength)),
                       parsed))
                return nullptr;
            b = std::move(parsed);
        }
        return &*b;
    }

    // Every entry of a block lies whole before its free space; names are 1 to 512 bytes (a file entry's
    // first byte not zero), sections 0 or 1, pages inside the directory.
    bool parse(QByteArrayView bytes, Block& b) const {
        const bool files = bytes.startsWith("PMGL"), index = bytes.startsWith("PMGI");
        if (!files && !index) return true; // chmlib stops at such a block
        b.kind = files ? Block::Files : Block::Index;
        const qsizetype header = files ? kLeafHeader : kIndexHeader;
        const quint64 free = u32(bytes, 4);
        if (free > quint64(bytes.size() - header)) return false;
        const qsizetype end = bytes.size() - qsizetype(free);
        if (files) {
            b.next = i32(bytes, 0x10);
            if (!isPage(b.next)) return false;
        }
        for (qsizetype at = header; at < end;) {
            Entry e;
            quint64 length = 0;
            if (!number(bytes, at, end, length) || length > kMaxName || length > quint64(end - at))
                return false;
            e.name = bytes.sliced(at, qsizetype(length)).toByteArray();
            at += qsizetype(length);
            if (files) {
                if (length == 0 || e.name[0] == '\0') return false;
                if (!number(bytes, at, end, e.space) || !number(bytes, at, end, e.start) ||
                    !number(bytes, at, end, e.length) || e.space > 1)
                    return false;
            } else if (!number(bytes, at, end, e.page) || e.page >= quint64(m_pages)) {
                return false;
            }
            b.entries.append(e);
        }
        return true;
    }

    QFile& m_file;
    quint64 m_size;
    quint64 m_dataOffset = 0;
    quint64 m_blockLength = 0;
    qint64 m_root = -1, m_head = -1, m_pages = 0;
    QByteArray m_blocks;
    QList<std::optional<Block>> m_parsed;
};

} // namespace

bool Sound(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return false;
    Directory dir(file, quint64(std::max<qint64>(file.size(), 0)));
    return dir.Read() && dir.WalksEnd() && dir.CompressionRecordsSafe();
}

} // namespace vb::ChmCheck
