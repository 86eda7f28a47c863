#include "platform/system/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace tavimo {

namespace {

QString lockPath(QString folder) {
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("tavimo.lock"));
}

}  // namespace

InstanceLock::InstanceLock(QString folder) : m_lock(lockPath(std::move(folder))) {
    // A run may last hours: only a lock whose process is gone counts as stale, never an old one.
    m_lock.setStaleLockTime(0);
}

bool InstanceLock::acquire() { return m_lock.tryLock(0); }

}  // namespace tavimo
