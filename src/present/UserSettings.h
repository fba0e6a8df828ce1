#pragma once

#include <QString>

namespace zlv {

// What the program remembers for its user (the window's last port, the record's texts), in the
// user's INI file of the program, which the window and the command line both read. The file is
// read only when it is as small as real settings are, and a value longer than any real one counts
// as absent, so that a damaged or planted file costs nothing.
class UserSettings {
public:
    // Characters; a port path is far shorter.
    static constexpr qsizetype kValueLimit = 4096;
    // Bytes; the few values the program keeps, escaped as the INI format does, stay far below.
    static constexpr qint64 kFileLimit = qint64{64} * 1024;

    UserSettings();

    // Empty when absent, longer than `limit` (at most kValueLimit), or the file is larger than
    // real settings.
    QString value(const QString &key, qsizetype limit = kValueLimit) const;
    // Not kept when longer than a value is read back; a file larger than real settings is
    // written anew with this value alone.
    void setValue(const QString &key, const QString &value) const;

    const QString &fileName() const { return fileName_; }

private:
    bool fileWithinLimit() const;

    QString fileName_;
};

} // namespace zlv
