/*
 * Keeps the pictures and their keys in two lists of equal length, with a hash from key to 1-based
 * index.
 */
#include "platform/ImageList.h"

#include "platform/VbError.h"

namespace vb {

int ImageList::Add(const QIcon& picture, const QString& key) {
    if (!key.isEmpty() && m_keys.contains(key)) Raise(errKeyNotUnique);
    m_images.append(picture);
    m_keyOf.append(key);
    if (!key.isEmpty()) m_keys.insert(key, Count());
    return Count();
}

QIcon ImageList::Item(int index) const {
    // Index 0, which IndexOf gives for an unknown key, ends here as an empty icon.
    if (index < 1 || index > Count()) return {};
    return m_images.at(index - 1);
}

QString ImageList::Key(int index) const {
    if (index < 1 || index > Count()) return {};
    return m_keyOf.at(index - 1);
}

void ImageList::Prepare(const QStringList& keys) const {
    for (const QString& key : keys) {
        const QIcon picture = Item(key);
        // The pixmap itself is dropped; asking for it makes the icon render at ImageSize now.
        if (!picture.isNull()) picture.pixmap(ImageSize);
    }
}

void ImageList::Clear() {
    m_images.clear();
    m_keyOf.clear();
    m_keys.clear();
}

} // namespace vb
