#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zlv::testing {

// zlv-instrument-sim on a pseudo-terminal, for as long as the object lives.
class SimulatedInstrument {
public:
    explicit SimulatedInstrument(const QStringList &arguments);
    ~SimulatedInstrument();
    const QString &path() const { return path_; }

private:
    QProcess process_;
    QString path_;
};

} // namespace zlv::testing
