// A quick reading of the plainest XML files (the completion schemas the program ships are such files),
// which needs neither the full parser's code nor its memory: an optional declaration of version 1.0 in
// UTF-8, comments, blanks, and elements with attributes, all in printable ASCII. Whatever else a file
// holds (text, entities, CDATA, a document type, namespaces, processing instructions, other bytes), and
// any fault, is left to the full parser, which alone says why a file is not well formed.
#pragma once

#include "platform/XmlDocument.h"

#include <QByteArrayView>

#include <optional>

namespace vb::PlainXml {

// The outline of bytes (plain) when they are a document of that kind, which is then well formed; none
// when the full parser has to decide.
std::optional<XmlOutline> Read(QByteArrayView bytes);

} // namespace vb::PlainXml
