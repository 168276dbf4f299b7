/*
 * Rules out bad paths before decoding, because a failed decode cannot tell why it failed.
 */
#include "platform/Picture.h"

#include "platform/VbError.h"

#include <QFileInfo>
#include <QImageReader>

namespace vb {

Picture LoadPicture(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.exists())
        Raise(errFileNotFound, StandardDescription(errFileNotFound) + QStringLiteral(": ") + path);
    // A folder passes exists() too; untested, it would end as errInvalidPicture below.
    if (info.isDir())
        Raise(errPathFileAccess, StandardDescription(errPathFileAccess) + QStringLiteral(": ") + path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true); // a picture is what its bytes say, whatever its name
    QImage image = reader.read();
    // Unknown formats and undecodable data both give a null image.
    if (image.isNull()) Raise(errInvalidPicture);
    return Picture(std::move(image));
}

} // namespace vb
