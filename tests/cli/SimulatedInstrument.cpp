/*
 * Starts the instrument simulator with the given arguments and takes the first line it prints,
 * trimmed, as the terminal's path; the destructor stops the simulator when the object goes.
 */
#include "SimulatedInstrument.h"

#include "AnalyserProcess.h"

#include <gtest/gtest.h>

namespace zlv::testing {

SimulatedInstrument::SimulatedInstrument(const QStringList &arguments) {
    process_.start(QStringLiteral(ZLV_INSTRUMENT_SIM), arguments);
    // If either wait fails, path_ stays empty and the check below fails the running test.
    if (process_.waitForStarted(kStartMs) && process_.waitForReadyRead(kStartMs))
        path_ = QString::fromUtf8(process_.readLine()).trimmed();
    EXPECT_TRUE(path_.startsWith(u'/')) << "the simulator gave no terminal";
}

SimulatedInstrument::~SimulatedInstrument() {
    process_.terminate();
    // kill comes only when the process has not finished within kFinishMs of being asked to end.
    if (!process_.waitForFinished(kFinishMs))
        process_.kill();
}

} // namespace zlv::testing
