#include <QApplication>

#include <benchmark/benchmark.h>

// The listener and the log window need an application object; they draw offscreen here.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
