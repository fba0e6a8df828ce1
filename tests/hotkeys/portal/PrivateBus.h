#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zlv::testing {

// A session bus of the test's own (dbus-daemon), gone with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    const QString &address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// The stand-in portal on a bus, for as long as the object lives; what it prints is read by line.
class StandInPortal {
public:
    StandInPortal(const QString &busAddress, const QStringList &options);
    ~StandInPortal();
    // Runs the event loop for at most 10 s until the next line starting with `prefix` and gives it; empty when none
    // came.
    QString waitForLine(const QString &prefix);

private:
    QProcess process_;
    QByteArray seen_;
};

} // namespace zlv::testing
