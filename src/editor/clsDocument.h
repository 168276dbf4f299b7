// The state of the one document in an editor window that the text control does not keep.
#pragma once

#include "platform/FileIO.h"

#include <QPointer>
#include <QString>

#include <functional>

class frmEdit;

// The document's changed flag: read and set as a bool; whoever follows it hears each setting (its
// recovery copy).
class ChangedFlag {
public:
    ChangedFlag& operator=(bool on) {
        m_on = on;
        if (Follow) Follow(on);
        return *this;
    }
    operator bool() const { return m_on; }
    std::function<void(bool)> Follow;

private:
    bool m_on = false;
};

class clsDocument {
public:
    bool NewFile = false;
    ChangedFlag Changed;
    bool Closing = false;
    QString DocName;
    QPointer<frmEdit> DocumentForm;
    QString RemoteFileName;
    qint32 RemoteSiteKey = 0;
    // A remote document's local copy as it was when it came from the site or was last sent there.
    vb::FileIO::DiskStamp RemoteCopyStamp;
};
