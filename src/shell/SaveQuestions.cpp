#include "shell/SaveQuestions.h"

#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"

#include <optional>

namespace SaveQuestions {

namespace {

bool confirmed(const QString& prompt) {
    return vb::MsgBox(prompt, vb::vbOKCancel | vb::vbExclamation) == vb::vbOK;
}

// Another program wrote the file since this box loaded or saved it.
bool mayOverwriteChanged(const QString& path) {
    return confirmed(QStringLiteral("The file ") + path +
                     QStringLiteral(" was changed on disk by another program since it was opened or last "
                                    "saved.\r\n\r\nOverwrite it with this document?"));
}

// The new file keeps the old one's mode, so it stays read-only.
bool mayReplaceReadOnly(const QString& path) {
    if (!vb::FileIO::IsReadOnly(path)) return true;
    return confirmed(QStringLiteral("The file ") + path +
                     QStringLiteral(" is read-only.\r\n\r\nOverwrite it with this document? It stays "
                                    "read-only."));
}

// A character the file's encoding cannot hold is never written as another: the document goes to UTF-8,
// which holds every character, or is not saved. A text that not even UTF-8 holds is left to the save,
// which refuses it with its reason.
bool encodingHolds(vb::RichTextBox& box, const QString& path) {
    using vb::FileIO::Encoding;
    const Encoding encoding = box.Encoding();
    const QString text = box.Text();
    const qsizetype at = vb::FileIO::FirstUnencodable(text, encoding);
    if (at < 0 || vb::FileIO::FirstUnencodable(text, Encoding::Utf8) >= 0) return true;
    if (!confirmed(
            QStringLiteral("The file ") + path + QStringLiteral(" is saved in ") +
            vb::FileIO::EncodingName(encoding) +
            QStringLiteral(", which cannot hold every character of this document: it holds ") +
            vb::FileIO::DescribeCharacter(text, at) +
            QStringLiteral(".\r\n\r\nSave it in UTF-8 instead? Cancel leaves the file as it is and the "
                           "document unsaved.")))
        return false;
    box.SetEncoding(Encoding::Utf8);
    return true;
}

} // namespace

bool Save(vb::RichTextBox& box, const QString& path) {
    using vb::FileIO::DiskStamp;
    // The file as the user agrees to replace it: as the box knew it, or as it stands when they agree to
    // overwrite another program's change. The questions after that stay open as long as the user likes.
    std::optional<DiskStamp> agreed;
    if (const std::optional<DiskStamp> known = box.DiskStampOf(path)) {
        agreed = vb::FileIO::StampOf(path);
        if (agreed->exists && *agreed != *known && !mayOverwriteChanged(path)) return false;
    }
    if (!mayReplaceReadOnly(path) || !encodingHolds(box, path)) return false;
    try {
        box.SaveFile(path, 1, agreed ? &*agreed : nullptr);
    } catch (const vb::VbError&) {
        // A file that still stands as agreed failed for a reason of its own; one changed meanwhile is
        // asked about now, and written as it is when the user says so.
        if (!agreed || vb::FileIO::StampOf(path) == *agreed) throw;
        if (!mayOverwriteChanged(path)) return false;
        box.SaveFile(path, 1);
    }
    return true;
}

} // namespace SaveQuestions
