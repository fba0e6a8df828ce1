#include <QCoreApplication>

#include <cstdio>

// The floor of a command-line run: a bare QCoreApplication program that prints a version and
// exits, as `zlv-analyser --version` does without everything else it carries.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::puts("1.1");
    return 0;
}
