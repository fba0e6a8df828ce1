#pragma once

#include <QString>

namespace zlv {

// What the window remembers between starts (the last port), in the user's INI file of the
// program. The file is read only when it is as small as real settings are, and a value longer
// than any real one counts as absent, so that a damaged or planted file costs the start nothing.
class WindowSettings {
public:
    // Characters; a port path is far shorter.
    static constexpr qsizetype kValueLimit = 4096;
    // Bytes; the few values the window keeps, escaped as the INI format does, stay far below.
    static constexpr qint64 kFileLimit = qint64{64} * 1024;

    WindowSettings();

    // Empty when absent, too long, or the file is larger than real settings.
    QString value(const QString &key) const;
    // Not kept when longer than a value is read back; a file larger than real settings is
    // written anew with this value alone.
    void setValue(const QString &key, const QString &value) const;

    const QString &fileName() const { return fileName_; }

private:
    bool fileWithinLimit() const;

    QString fileName_;
};

} // namespace zlv
