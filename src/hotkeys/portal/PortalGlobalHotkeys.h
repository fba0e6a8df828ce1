#pragma once

#include "hotkeys/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QVariantMap>

#include <map>

namespace zlv {

// Global shortcuts asked of the desktop through the GlobalShortcuts portal: one session whose
// shortcuts are bound together, and whose Activated signals become presses. They are global once
// the desktop has bound them all, which globalGained() says. The desktop may refuse them (or let
// the user do so), or not answer at all; the keys then are not global, and globalLost() says so once.
class PortalGlobalHotkeys : public GlobalHotkeys {
    Q_OBJECT
public:
    // How long the desktop may take to answer a request, a dialog the user answers included.
    static constexpr int kAnswerLimitMs = 60000;

    // Whether the bus has a portal that offers global shortcuts; waits at most `limitMs`.
    static bool isOffered(const QDBusConnection &bus, int limitMs = 5000);

    explicit PortalGlobalHotkeys(QDBusConnection bus, QObject *parent = nullptr);
    // Closes the session, which gives every shortcut back.
    ~PortalGlobalHotkeys() override;

    // Taken when the combination can be named to the portal; bound with the others at the next turn
    // of the event loop.
    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &description) override;
    void unregisterHotkey(int id) override;
    bool isGlobal() const override { return granted_ && !refused_; }
    NotGlobal whyNotGlobal() const override { return refused_ ? NotGlobal::PortalRefused : NotGlobal::PortalPending; }

private slots:
    void onResponse(uint response, const QVariantMap &results);
    void onActivated(const QDBusMessage &activated);

private:
    struct Shortcut {
        QString trigger;
        QString description;
    };
    enum class Waiting { Nothing, Session, Binding };

    void bind();
    void createSession();
    void bindShortcuts();
    void closeSession();
    // Calls a portal method whose answer comes as the Response of a request object.
    void request(const QString &method, const QList<QVariant> &arguments, const QString &token, Waiting waiting);
    QString requestPath(const QString &token) const;
    void watchRequest(const QString &path);
    void refuse();

    QDBusConnection bus_;
    std::map<int, Shortcut> shortcuts_;
    QString session_;
    QString requestPath_;
    Waiting waiting_ = Waiting::Nothing;
    bool bindPending_ = false;
    bool granted_ = false;
    bool refused_ = false;
    int tokens_ = 0;
    QTimer answerLimit_;
};

} // namespace zlv
