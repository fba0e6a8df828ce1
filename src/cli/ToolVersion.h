#pragma once

#include "present/ProgramVersion.h"

#include <QJsonObject>
#include <QLatin1String>

#include <string_view>

namespace zlv {

// Every JSON record says which version of the program wrote it, in this member.
inline constexpr std::string_view kToolVersionMember = "tool_version";

// The same member in a record made as a Qt JSON object.
inline void insertToolVersion(QJsonObject &record) {
    const auto latin1 = [](std::string_view text) {
        return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
    };
    record.insert(latin1(kToolVersionMember), latin1(programVersion()));
}

} // namespace zlv
