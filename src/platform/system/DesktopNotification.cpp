/*
 * Sends one Notify call to the freedesktop notification service on the session bus and waits up to
 * three seconds for its reply. Returns false when there is no session bus or no reply came.
 */
#include "platform/system/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace tavimo {

bool notifyDesktop(const QString& title, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify's arguments in order: app name, replaces-id 0 (a new notice), icon, summary, body, no
    // actions, no hints, and timeout -1 (the server's default).
    notify << QStringLiteral("Tavimo") << 0u << QStringLiteral("io.github.brenhold.Tavimo") << title
           << body << QStringList() << QVariantMap() << -1;
    // Waited for, briefly: the program ends right after, and the message must have gone out.
    constexpr int kPatienceMs = 3000;
    return bus.call(notify, QDBus::Block, kPatienceMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace tavimo
