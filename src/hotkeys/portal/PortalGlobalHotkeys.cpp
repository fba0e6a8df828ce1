/*
 * Asks the desktop's GlobalShortcuts portal over D-Bus for the registered combinations and turns
 * its Activated signals into hotkeyPressed. registerHotkey and unregisterHotkey only change
 * shortcuts_ and queue bind() for the next event-loop turn. bind() closes any session and sends
 * CreateSession; the Response to that carries the session handle, after which BindShortcuts sends
 * the whole set, and its Response grants or refuses. Only one request is awaited at a time
 * (waiting_, limited by answerLimit_); a change made meanwhile leaves bindPending_ set and is
 * bound after the answer. Once refused, nothing is bound again.
 */
#include "hotkeys/portal/PortalGlobalHotkeys.h"

#include "hotkeys/portal/PortalTrigger.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace zlv {

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its description and trigger.
struct PortalShortcut {
    // The portal's name for the shortcut, made by portalId, by which Activated and the bound list
    // name it back.
    QString id;
    // Holds "description" and "preferred_trigger", as bindShortcuts fills it.
    QVariantMap properties;
};

// Writes the entry as a D-Bus structure (sa{sv}), so a QList of them goes out as a(sa{sv}).
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads one entry back; qdbus_cast in boundIds uses it for each element of the bound list.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace zlv

// Lets QVariant carry the type, which qDBusRegisterMetaType and QVariant::fromValue in
// bindShortcuts need.
Q_DECLARE_METATYPE(zlv::PortalShortcut)

namespace zlv {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// Id 3 gives "hotkey3"; onActivated and the bound check in onResponse compare against this same
// text.
QString portalId(int id) {
    return QStringLiteral("hotkey%1").arg(id);
}

// Request tokens only have to be unique among this connection's requests.
int nextToken() {
    // Shared by every instance and every request; the first token is 1.
    static int tokens = 0;
    return ++tokens;
}

// The ids the desktop says it bound; nothing when the answer is not the list it should be.
std::optional<QStringList> boundIds(const QVariant &shortcuts) {
    // A value not carried as a D-Bus argument counts as a malformed answer.
    if (!shortcuts.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = shortcuts.value<QDBusArgument>();
    // The signature is checked before qdbus_cast, so another type is never read as the list.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return std::nullopt;
    QStringList ids;
    for (const PortalShortcut &shortcut : qdbus_cast<QList<PortalShortcut>>(argument))
        ids << shortcut.id;
    return ids;
}

} // namespace

// Reads the interface's "version" property; any reply that is not an error counts as offered.
// Blocks for at most limitMs, and asks nothing when the bus is not connected.
bool PortalGlobalHotkeys::isOffered(const QDBusConnection &bus, int limitMs) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    return bus.call(get, QDBus::Block, limitMs).type() == QDBusMessage::ReplyMessage;
}

PortalGlobalHotkeys::PortalGlobalHotkeys(QDBusConnection bus, QObject *parent)
    : GlobalHotkeys(parent), bus_(std::move(bus)) {
    // Both types are registered before the first bindShortcuts marshals a list of them.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Started by each request and stopped by its Response or by refuse(); running out refuses, as
    // a desktop that never answers does.
    answerLimit_.setSingleShot(true);
    answerLimit_.setInterval(kAnswerLimitMs);
    connect(&answerLimit_, &QTimer::timeout, this, &PortalGlobalHotkeys::refuse);
    // Only the portal's own connection can deliver these: the match names its service.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
}

// Closing the session gives the desktop's bindings back.
PortalGlobalHotkeys::~PortalGlobalHotkeys() {
    closeSession();
}

bool PortalGlobalHotkeys::registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key,
                                         const QString &description) {
    const auto trigger = portalTrigger(modifiers, key);
    // A taken id, a combination with no portal name, or a refused portal: nothing is stored.
    if (refused_ || !trigger || shortcuts_.contains(id))
        return false;
    shortcuts_.emplace(id, Shortcut{*trigger, description});
    // The combinations asked for together are bound in one session, after the last of them.
    if (!bindPending_) {
        bindPending_ = true;
        // Three calls in one event-loop turn queue a single bind, which sends all three together.
        QTimer::singleShot(0, this, &PortalGlobalHotkeys::bind);
    }
    return true;
}

void PortalGlobalHotkeys::unregisterHotkey(int id) {
    // An id never registered changes nothing.
    if (shortcuts_.erase(id) == 0)
        return;
    if (shortcuts_.empty()) {
        // With nothing left no session is kept; a bind still queued returns on the empty set.
        closeSession();
    } else if (!bindPending_ && !refused_) {
        bindPending_ = true;
        // The remaining set needs a fresh session, so a rebind is queued.
        QTimer::singleShot(0, this, &PortalGlobalHotkeys::bind);
    }
}

void PortalGlobalHotkeys::bind() {
    // A request in flight finishes first; its answer binds again.
    if (refused_ || waiting_ != Waiting::Nothing)
        return;
    // Cleared only once the bind goes ahead: a bind skipped while a request is awaited leaves it
    // set, so onResponse binds again.
    bindPending_ = false;
    if (shortcuts_.empty())
        return;
    // A session's shortcuts are bound once: a changed set gets a session of its own.
    closeSession();
    createSession();
}

void PortalGlobalHotkeys::createSession() {
    // For example "zlv4", used as handle_token, which makes the request's object path, and as
    // session_handle_token.
    const QString token = QStringLiteral("zlv%1").arg(nextToken());
    request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), token}}},
            token, Waiting::Session);
}

void PortalGlobalHotkeys::bindShortcuts() {
    // The whole current set is sent, in the id order of shortcuts_.
    QList<PortalShortcut> shortcuts;
    for (const auto &[id, shortcut] : shortcuts_)
        shortcuts.append({portalId(id),
                          {{QStringLiteral("description"), shortcut.description},
                           {QStringLiteral("preferred_trigger"), shortcut.trigger}}});
    const QString token = QStringLiteral("zlv%1").arg(nextToken());
    // Arguments: the session's object path, the shortcuts, an empty parent-window string, and
    // options naming the request token.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
             QVariantMap{{QStringLiteral("handle_token"), token}}},
            token, Waiting::Binding);
}

void PortalGlobalHotkeys::closeSession() {
    // Without a session there is nothing to close.
    if (session_.isEmpty())
        return;
    // Sent without waiting for a reply; clearing session_ makes onActivated ignore the old session
    // at once.
    bus_.send(QDBusMessage::createMethodCall(kService, session_, kSessionInterface, QStringLiteral("Close")));
    session_.clear();
}

QString PortalGlobalHotkeys::requestPath(const QString &token) const {
    // A unique name ":1.42" becomes "1_42", giving for token zlv5 ".../desktop/request/1_42/zlv5".
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    return kPath + QStringLiteral("/request/") + sender + u'/' + token;
}

void PortalGlobalHotkeys::watchRequest(const QString &path) {
    // Only one request object is listened to; an empty path just stops listening.
    if (!requestPath_.isEmpty())
        bus_.disconnect(kService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                        SLOT(onResponse(uint, QVariantMap)));
    requestPath_ = path;
    if (!path.isEmpty())
        bus_.connect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
}

void PortalGlobalHotkeys::request(const QString &method, const QList<QVariant> &arguments, const QString &token,
                                  Waiting waiting) {
    // The answer may come before the call returns: listen for it first.
    watchRequest(requestPath(token));
    // Set before the call, so a Response arriving early is accepted.
    waiting_ = waiting;
    answerLimit_.start();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    // The watcher belongs to this object and deletes itself once finished.
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, waiting](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        // An answer to a kind of request no longer awaited (already answered or refused) is
        // dropped.
        if (waiting_ != waiting)
            return;
        if (reply.isError()) {
            // A failed call means the portal will not answer the request either.
            refuse();
            return;
        }
        // Portals older than the documented path answer on the object they name.
        if (reply.value().path() != requestPath_)
            watchRequest(reply.value().path());
    });
}

void PortalGlobalHotkeys::onResponse(uint response, const QVariantMap &results) {
    // Duplicate responses, and those after a refusal, find nothing awaited.
    if (waiting_ == Waiting::Nothing)
        return;
    const Waiting answered = waiting_;
    // State returns to idle before acting, so a refuse() or bind() below starts from nothing
    // awaited.
    waiting_ = Waiting::Nothing;
    answerLimit_.stop();
    watchRequest({});
    // Any non-zero code, a user who cancelled included, refuses.
    if (response != 0) {
        refuse();
        return;
    }
    if (answered == Waiting::Session) {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        // Accepts the handle whether it comes as an object path or as plain text.
        session_ = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
        if (session_.isEmpty()) {
            refuse();
            return;
        }
        // Everything was given back while the session was being made.
        if (shortcuts_.empty()) {
            closeSession();
            return;
        }
        // The session exists; the current set is bound into it.
        bindShortcuts();
        return;
    }
    // Every combination asked for must be bound; one the user declined is not global.
    if (results.contains(QStringLiteral("shortcuts"))) {
        // An answer without "shortcuts" counts as all bound; a malformed list refuses.
        const auto bound = boundIds(results.value(QStringLiteral("shortcuts")));
        for (const auto &[id, shortcut] : shortcuts_)
            if (!bound || !bound->contains(portalId(id))) {
                refuse();
                return;
            }
    }
    if (!granted_) {
        // globalGained is emitted only on the first grant, not on each rebind.
        granted_ = true;
        emit globalGained();
    }
    if (bindPending_)
        bind();
}

void PortalGlobalHotkeys::onActivated(const QDBusMessage &activated) {
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> arguments = activated.arguments();
    // Ignores signals for other sessions, after a refusal, without a session, or short of a
    // shortcut id.
    if (refused_ || session_.isEmpty() || arguments.size() < 2 ||
        arguments[0].value<QDBusObjectPath>().path() != session_)
        return;
    const QString shortcutId = arguments[1].toString();
    // A shortcut id matching none of the current set, such as one just unregistered, is ignored.
    for (const auto &[id, shortcut] : shortcuts_)
        if (portalId(id) == shortcutId) {
            emit hotkeyPressed(id);
            return;
        }
}

void PortalGlobalHotkeys::refuse() {
    // Idempotent, so globalLost is emitted once however many failures arrive.
    if (refused_)
        return;
    refused_ = true;
    waiting_ = Waiting::Nothing;
    answerLimit_.stop();
    watchRequest({});
    closeSession();
    emit globalLost();
}

} // namespace zlv
