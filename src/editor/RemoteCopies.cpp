#include "editor/RemoteCopies.h"

#include "editor/PageRecovery.h"
#include "editor/frmEdit.h"
#include "platform/Form.h"

#include <QDir>

namespace RemoteCopies {

Upload Starting(const QString& local, qint32 site, const QString& remote) {
    return Upload{local, vb::FileIO::StampOf(local), site, remote};
}

void Sent(const Upload& upload) {
    if (upload.local.isEmpty() || upload.site <= 0 || !upload.stamp.exists) return;
    const QString local = QDir::cleanPath(upload.local);
    const QString remote = QDir::cleanPath(upload.remote);
    for (vb::Form* form : vb::Forms()) {
        auto* w = qobject_cast<frmEdit*>(form);
        if (!w || !w->HasDocument()) continue;
        clsDocument& doc = w->objDocument();
        if (doc.RemoteFileName.isEmpty() || doc.RemoteSiteKey != upload.site) continue;
        if (QDir::cleanPath(w->txtEdit->FileName) != local || QDir::cleanPath(doc.RemoteFileName) != remote)
            continue;
        doc.RemoteCopyStamp = upload.stamp;
        w->Recovery().Follow(doc.Changed); // sent: a copy kept for the unsent text goes
    }
}

} // namespace RemoteCopies
