// The recent-files list: paths newest first, stored between runs under the recent-files key.
#pragma once

#include <QString>
#include <QStringList>

class cRegistry;

class cMRUFileList {
public:
    // The capacity is kept within these bounds so that no stored value can break an open or a save.
    static constexpr qint32 kMinCapacity = 1;
    static constexpr qint32 kMaxCapacity = 16;
    static constexpr qint32 kDefaultCapacity = 4;

    qint32 MaxFileCount() const { return m_max; }
    void SetMaxFileCount(qint32 n);
    qint32 FileCount() const { return m_count; }
    // Entry i (1-based); error 9 outside 1..MaxFileCount.
    QString File(qint32 i) const;
    bool FileExists(qint32 i) const;
    // "&" + i + ")  " + the entry, shortened beyond 32 characters; an "&" of the path is doubled.
    QString MenuCaption(qint32 i) const;
    // Puts path at the top (when such a file exists); a path already listed moves up.
    void AddFile(const QString& path);
    bool Save(cRegistry& registry) const;
    bool Load(cRegistry& registry);

private:
    qint32 m_max = 0;
    qint32 m_count = 0;
    QStringList m_files; // index 0 is entry 1
};
