// The XML DOM and XSLT pieces the program uses: a document loaded from a file or a text, its document
// element, the element children of a node, attributes, and the transform of a document by a
// stylesheet document. Over libxml2 and libxslt.
#pragma once

#include <QList>
#include <QString>

#include <utility>

struct _xmlDoc;
struct _xmlNode;

namespace vb {

// An element of a loaded document; valid while its document lives and is not reloaded.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}

    bool IsNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode& other) const { return m_node == other.m_node; }

    QString nodeName() const;
    // The attribute's value, "" when the element has no such attribute.
    QString getAttribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // The element children in document order.
    QList<XmlNode> childElements() const;
    // The first element child named nodeName whose attribute equals value (compared as cs says).
    XmlNode selectChild(const QString& nodeName, const QString& attribute, const QString& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

private:
    _xmlNode* m_node = nullptr;
};

// What reading a file without building its document finds of it: the document element's name and its
// element children in order, each with its attributes in order. plain is whether the document, loaded,
// would hold nothing but those elements and the ones inside them, without namespaces, with their
// attributes, comments, processing instructions and the blank text a load drops: no other text, no
// CDATA, no entity left unexpanded, no document type, no xml:space.
struct XmlOutline {
    struct Element {
        QString name;
        QList<std::pair<QString, QString>> attributes;
    };
    bool plain = true;
    QString rootName;
    QList<Element> children;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Loading is always synchronous; the member is kept for code that sets it.
    bool async = false;
    // When False (the default), text nodes that hold only white space are dropped as a document
    // loads (except under xml:space="preserve" and inside xsl:text).
    bool preserveWhiteSpace = false;

    // Parse a file or a text. False (and an empty document) when it is missing or not well formed;
    // parseErrorReason() then says why. No network access, no external entities.
    bool load(const QString& path);
    // load, from the bytes of the file at path already read.
    bool loadFileBytes(const QByteArray& bytes, const QString& path);
    bool loadXML(const QString& text);
    // Whether loadFileBytes would take the bytes, found without building the document (a fraction of
    // its memory and time); with outline, what it holds (when it is well formed).
    static bool WellFormedFile(const QByteArray& bytes, const QString& path, XmlOutline* outline = nullptr);
    bool isLoaded() const { return m_doc != nullptr; }
    QString parseErrorReason() const { return m_error; }

    XmlNode documentElement() const;

    // This document transformed by stylesheet, as text. An XML result starts with the declaration
    // (no line break after it, none added at the end); an empty result is ""; text output is given as
    // it is. Error 5 when the stylesheet does not compile or the transform fails.
    QString transformNode(const XmlDocument& stylesheet) const;

private:
    bool adopt(_xmlDoc* doc);
    _xmlDoc* m_doc = nullptr;
    QString m_error;
};

} // namespace vb
