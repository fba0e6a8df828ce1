/*
 * Formats a bench outcome as a script record. The text form is a tab-separated line of kind,
 * device, state, model, version, identifier and reason. The JSON form is a compact object with the
 * same fields plus number, source, time and tool version. Gone records keep the seven text columns
 * with only the first three filled, and their JSON holds only the target, state and time.
 */
#include "cli/BenchRecord.h"

#include "cli/JsonTime.h"
#include "cli/ScriptCell.h"
#include "cli/ToolVersion.h"
#include "present/BenchWording.h"
#include "present/OutcomeWording.h"
#include "present/TextHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace zlv {

namespace {

const QString kGone = QStringLiteral("gone");

// Empty text becomes JSON null, so a missing reason reads as null rather than as an empty string.
QJsonValue orNull(const QString &text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject targetObject(const BenchTarget &target) {
    return {{QStringLiteral("kind"), BenchWording::kindKey(target.kind)},
            {QStringLiteral("device"), BenchWording::device(target)},
            {QStringLiteral("description"), utf8(target.description)}};
}

// Every JSON record passes through here, so each one gets the tool version and is written on a
// single line.
QString compact(QJsonObject record) {
    insertToolVersion(record);
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

} // namespace

// The seven columns come in a fixed order, with scriptCell shaping each part of the identity.
QString benchTextRecord(const BenchOutcome &bench) {
    const IdentityTriple &identity = bench.outcome.identity;
    return QStringList{BenchWording::kindKey(bench.target.kind),
                       BenchWording::device(bench.target),
                       BenchWording::stateKey(bench.state),
                       scriptCell(identity.model),
                       scriptCell(identity.version),
                       scriptCell(identity.identifier),
                       BenchWording::reason(bench)}
        .join(u'\t');
}

QString benchJsonRecord(const BenchOutcome &bench) {
    QJsonObject record = targetObject(bench.target);
    const IdentityTriple &identity = bench.outcome.identity;
    const auto &number = bench.outcome.number;
    record.insert(QStringLiteral("state"), BenchWording::stateKey(bench.state));
    record.insert(QStringLiteral("reason"), orNull(BenchWording::reason(bench)));
    record.insert(QStringLiteral("model"), scriptCell(identity.model));
    record.insert(QStringLiteral("version"), scriptCell(identity.version));
    record.insert(QStringLiteral("identifier"), scriptCell(identity.identifier));
    // An absent number gives null rather than an empty string.
    record.insert(QStringLiteral("number"), number ? QJsonValue(utf8(*number)) : QJsonValue());
    record.insert(QStringLiteral("source"), OutcomeWording::sourceKey(bench.outcome.source));
    record.insert(QStringLiteral("time"), isoNow());
    return compact(record);
}

// This has the same seven columns as benchTextRecord, with the last four empty, so splitting on
// tabs finds the same count: kind, device and "gone", then six tabs in all.
QString goneTextRecord(const BenchTarget &target) {
    return QStringList{BenchWording::kindKey(target.kind), BenchWording::device(target), kGone, {}, {}, {}, {}}.join(
        u'\t');
}

QString goneJsonRecord(const BenchTarget &target) {
    QJsonObject record = targetObject(target);
    record.insert(QStringLiteral("state"), kGone);
    record.insert(QStringLiteral("time"), isoNow());
    return compact(record);
}

} // namespace zlv
