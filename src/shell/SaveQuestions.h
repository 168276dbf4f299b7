// What the user is asked before a document's text replaces a file: whether to overwrite a file another
// program changed, whether to replace a read-only file, and whether to save in UTF-8 a document its
// file's encoding cannot hold. Each answer of Cancel leaves the file as it is.
#pragma once

#include <QString>

namespace vb {
class RichTextBox;
}

namespace SaveQuestions {

// True when box's text may be written to path: every question that applies was answered OK. A document
// its encoding cannot hold is switched to UTF-8 when the user agrees.
bool MayWrite(vb::RichTextBox& box, const QString& path);

} // namespace SaveQuestions
