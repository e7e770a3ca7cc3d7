#include "Announce.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>
#include <QtGlobal>

namespace yox::qt::a11y {

namespace {
// The bridge to the accessibility bus of Qt 6.4 sends a changed description as a reference to
// the object, which a screen reader cannot speak. Other versions take the toolkit's own event;
// the Orca sessions tell whether a screen reader speaks it there.
constexpr bool kBridgeSendsNoDescription =
    QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

// The signal the bridge should have sent, with the text, on the bridge's own connection to the
// accessibility bus: a screen reader knows the object by that connection and its path on it.
void SendDescriptionOnBridgeConnection(QWidget* at, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at);
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!iface || !bus.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(iface));
    const auto send = [&](const QString& description) {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
        signal << QStringLiteral("accessible-description") << 0 << 0
               << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
        bus.send(signal);
    };
    send(text);
    send(iface->text(QAccessible::Description));
}
} // namespace

void AnnounceAt(QWidget* at, const QString& text) {
    if constexpr (kBridgeSendsNoDescription) {
        SendDescriptionOnBridgeConnection(at, text);
    } else {
        const QString kept = at->accessibleDescription();
        at->setAccessibleDescription(text);
        at->setAccessibleDescription(kept);
    }
}

} // namespace yox::qt::a11y
