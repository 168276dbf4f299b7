// The pictures a list view or tree view shows beside its items, found by a 1-based index or by a key.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vb {

class ImageList {
public:
    // Adds a picture at the end, under a key when one is given (keys are unique and compared with case;
    // a key already used raises 35602). Returns the picture's index.
    int Add(const QIcon& picture, const QString& key = {});
    int Count() const { return static_cast<int>(m_images.size()); }
    // The picture at a 1-based index or under a key; an empty icon when there is none.
    QIcon Item(int index) const;
    QIcon Item(const QString& key) const { return Item(IndexOf(key)); }
    // The index of the picture under key; 0 when none has it.
    int IndexOf(const QString& key) const { return m_keys.value(key, 0); }
    // The key of the picture at a 1-based index; empty when it has none.
    QString Key(int index) const;
    void Clear();
    // Makes the pictures under keys ready to draw now: a picture made at its first use (LazyPicture)
    // is looked up here rather than at the drawing that shows it first.
    void Prepare(const QStringList& keys) const;
    QSize ImageSize{16, 16};

private:
    QList<QIcon> m_images;
    QList<QString> m_keyOf;
    QHash<QString, int> m_keys;
};

} // namespace vb
