// A document's text replacing a file, and what the user is asked first: whether to overwrite a file
// another program changed, whether to write into another file when the page's name now leads there (a
// link made or moved meanwhile), whether to replace a read-only file, and whether to save in UTF-8 a
// document its file's encoding cannot hold. Each answer of Cancel leaves the file as it is.
#pragma once

#include <QString>

namespace vb {
class RichTextBox;
}

namespace SaveQuestions {

// Writes box's text to path once every question that applies was answered OK; false when one was
// cancelled (nothing written). A document its encoding cannot hold is switched to UTF-8 when the user
// agrees. The file the box loaded or last saved is replaced only while it stands as it did when the user
// answered: a change another program makes while a question is open is asked about when the write meets
// it, naming the file the write would go into when that is another than the one read. A link the page
// was opened by and that still leads there is written through without a question. A failed write raises
// its error.
bool Save(vb::RichTextBox& box, const QString& path);

} // namespace SaveQuestions
