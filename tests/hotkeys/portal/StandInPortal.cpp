// A stand-in for the desktop's GlobalShortcuts portal on a private bus, for the tests: it answers
// CreateSession and BindShortcuts through Request objects as the portal does (the Response before
// the method's reply, so a client that subscribes late misses it), prints what it is asked on
// stdout and emits Activated when a test calls org.zlv.TestPortal.Activate(session, id).
//
// zlv-stand-in-portal [--without-shortcuts | --refuse-session | --refuse-binding | --decline | --never-answer]
//
// --never-answer: CreateSession names its request but no Response ever comes, as with a desktop
// whose dialog nobody answers.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

// One element of the a(sa{sv}) shortcut lists of BindShortcuts and of its results: an id with its
// property map.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

// Lets QVariant hold a Shortcut; main also registers it and its list for D-Bus marshalling.
Q_DECLARE_METATYPE(Shortcut)

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Writes the id and then the map inside one structure, giving (sa{sv}); operator>> reads the
// fields in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const Shortcut &shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Shortcut &shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Each line is flushed at once, since stdout to a pipe is block-buffered and the tests wait for
// lines as they come.
void say(const QString &line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A unique name such as ":1.5" becomes "1_5": the colon goes and each dot turns into an
// underscore, so it fits in an object path element.
QString escapedSender(const QString &sender) {
    return sender.mid(1).replace(u'.', u'_');
}

// Registered with SubPath, it receives calls to kPath and every path below it, including the
// session paths that Close is sent to.
class StandInPortal : public QDBusVirtualObject {
public:
    explicit StandInPortal(const QStringList &options) : options_(options) {}

    // No introspection data is given; handleMessage alone decides what is answered.
    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        // The copy is made because send cannot be called on the const reference.
        QDBusConnection bus = connection;
        const QString member = message.member();
        const QString interface = message.interface();
        // Without the interface, Get answers with an error and the GlobalShortcuts methods fall
        // through unhandled.
        const bool offered = !options_.contains(QStringLiteral("--without-shortcuts"));
        if (interface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
            // Any property of the GlobalShortcuts interface is answered with 1; the property name
            // is not checked.
            if (offered && message.arguments().value(0).toString() == kShortcuts)
                bus.send(message.createReply(QVariant::fromValue(QDBusVariant(uint{1}))));
            else
                bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                                  QStringLiteral("no such interface")));
            return true;
        }
        if (interface == kShortcuts && offered && member == QLatin1String("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
            // For example, sender ":1.5" with token "zlv1" gives kPath + "/session/1_5/zlv1".
            const QString session = kPath + QStringLiteral("/session/") + escapedSender(message.service()) + u'/' +
                                    options.value(QStringLiteral("session_handle_token")).toString();
            say(QStringLiteral("session ") + session);
            if (options_.contains(QStringLiteral("--never-answer"))) {
                // The reply names the request, but no Response follows, so the request never
                // completes.
                bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(requestPath(message, options)))));
                return true;
            }
            const bool refuse = options_.contains(QStringLiteral("--refuse-session"));
            // Response 0 carries session_handle; 2 ends the request with no results.
            answer(bus, message, options, refuse ? 2 : 0,
                   refuse ? QVariantMap{} : QVariantMap{{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (interface == kShortcuts && offered && member == QLatin1String("BindShortcuts")) {
            const QList<QVariant> arguments = message.arguments();
            // BindShortcuts takes (session, shortcuts, parent window, options), so the shortcuts
            // are argument 1 and the options argument 3.
            const auto shortcuts = qdbus_cast<QList<Shortcut>>(arguments.value(1));
            QList<Shortcut> bound;
            for (const Shortcut &shortcut : shortcuts) {
                const QString trigger = shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
                say(QStringLiteral("bound %1 %2 %3")
                        .arg(shortcut.id, trigger,
                             shortcut.properties.value(QStringLiteral("description")).toString()));
                // Each shortcut is answered with its preferred_trigger as trigger_description.
                bound.append({shortcut.id, {{QStringLiteral("trigger_description"), trigger}}});
            }
            // --decline still prints every bound line, but answers success with an empty list.
            if (options_.contains(QStringLiteral("--decline")))
                bound.clear();
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(3));
            // Response 1 is the code for a request the user cancelled.
            if (options_.contains(QStringLiteral("--refuse-binding")))
                answer(bus, message, options, 1, {});
            else
                answer(bus, message, options, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            return true;
        }
        // The printed path is the one the session line gave, which the tests compare.
        if (interface == QLatin1String("org.freedesktop.portal.Session") && member == QLatin1String("Close")) {
            say(QStringLiteral("closed ") + message.path());
            bus.send(message.createReply());
            return true;
        }
        if (interface == QLatin1String("org.zlv.TestPortal") && member == QLatin1String("Activate")) {
            const QList<QVariant> arguments = message.arguments();
            QDBusMessage activated = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("Activated"));
            // Activated carries (session path, shortcut id, timestamp 0, empty options). It is
            // sent before the reply, so a caller that has its reply knows the signal went out.
            activated << QVariant::fromValue(QDBusObjectPath(arguments.value(0).toString())) << arguments.value(1)
                      << QVariant::fromValue(qulonglong{0}) << QVariantMap{};
            bus.send(activated);
            bus.send(message.createReply());
            return true;
        }
        // Any other message is left unhandled.
        return false;
    }

private:
    // Built from the caller's handle_token, escaped the same way as the session path.
    static QString requestPath(const QDBusMessage &call, const QVariantMap &options) {
        return kPath + QStringLiteral("/request/") + escapedSender(call.service()) + u'/' +
               options.value(QStringLiteral("handle_token")).toString();
    }

    // The Response first, then the reply that names the request object.
    void answer(QDBusConnection &bus, const QDBusMessage &call, const QVariantMap &options, uint response,
                const QVariantMap &results) {
        const QString request = requestPath(call, options);
        // Targeted at the caller's unique name, so only the client under test receives the
        // Response.
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            call.service(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        bus.send(signal);
        bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    }

    QStringList options_;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Both the struct and its list must be registered before qdbus_cast or fromValue can marshal
    // them.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    StandInPortal portal(QCoreApplication::arguments().mid(1));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is taken, so the first call to the name finds it.
    if (!bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath) || !bus.registerService(kService)) {
        std::fprintf(stderr, "zlv-stand-in-portal: cannot take %s on the session bus\n", qPrintable(kService));
        return 1;
    }
    // The tests wait for this line before making any call.
    say(QStringLiteral("ready"));
    return QCoreApplication::exec();
}
