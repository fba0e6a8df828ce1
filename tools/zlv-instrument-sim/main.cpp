// zlv-instrument-sim: an instrument on a pseudo-terminal, for trying the analyser without hardware.
#include "PtyInstrument.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string_view>

namespace {

// Printed to stdout for --help, and to stderr with exit code 2 for any arguments that cannot be
// taken.
constexpr std::string_view kUsage = "usage: zlv-instrument-sim --number N [--silent | --fall-silent] [--slow MS]\n"
                                    "                          [--stale N] [--wrong-echo K] [--vanish-after K]\n"
                                    "  --number N     the instrument's number, 0 to 65535 (memory word 82)\n"
                                    "  --silent       never answer\n"
                                    "  --fall-silent  answer the presence probe, then nothing more\n"
                                    "  --slow MS      wait MS milliseconds (0 to 10000) before each byte sent\n"
                                    "  --stale N      send N bytes (0 to 64) left from an earlier session before\n"
                                    "                 the first answer\n"
                                    "  --wrong-echo K alter the echo of the K-th byte received (from 1), once\n"
                                    "  --vanish-after K\n"
                                    "                 close the pseudo-terminal for good on the K-th byte received\n"
                                    "                 (from 1), as a converter pulled out\n"
                                    "  --help         print this text and exit\n"
                                    "Prints the pseudo-terminal's path, then answers until interrupted.\n";

// Accepts only a whole decimal number from 0 to max; e.g. "12x" fails on its trailing text, and
// "-1" is parsed but then fails the range check.
std::optional<int> parseInt(std::string_view text, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<zlv::InstrumentBehaviour> parseArguments(int argc, char **argv) {
    zlv::InstrumentBehaviour behaviour;
    bool haveNumber = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last falls through to the final else and fails
        // the parse.
        const bool hasValue = i + 1 < argc;
        if (arg == "--number" && hasValue) {
            const auto number = parseInt(argv[++i], 65535);
            if (!number)
                return std::nullopt;
            behaviour.number = static_cast<std::uint16_t>(*number);
            haveNumber = true;
        } else if (arg == "--slow" && hasValue) {
            const auto delay = parseInt(argv[++i], 10000);
            if (!delay)
                return std::nullopt;
            behaviour.answerDelay = std::chrono::milliseconds(*delay);
        } else if (arg == "--stale" && hasValue) {
            const auto count = parseInt(argv[++i], 64);
            if (!count)
                return std::nullopt;
            // Every stale byte has the same fixed value; only their count is chosen.
            behaviour.staleBytes.assign(static_cast<std::size_t>(*count), 0xEE);
        } else if (arg == "--wrong-echo" && hasValue) {
            const auto number = parseInt(argv[++i], 1000000);
            // 0 is refused: host bytes are counted from 1, so an echo numbered 0 could never be
            // the one altered.
            if (!number || *number == 0)
                return std::nullopt;
            behaviour.wrongEchoOf = *number;
        } else if (arg == "--vanish-after" && hasValue) {
            const auto number = parseInt(argv[++i], 1000000);
            // 0 is refused, since bytes are counted from 1 here too.
            if (!number || *number == 0)
                return std::nullopt;
            behaviour.vanishAfter = *number;
        } else if (arg == "--silent" && !behaviour.answersBeforeSilence) {
            behaviour.answersBeforeSilence = 0;
        } else if (arg == "--fall-silent" && !behaviour.answersBeforeSilence) {
            // One answer lets the presence probe through; after that every byte goes unanswered.
            behaviour.answersBeforeSilence = 1;
        } else {
            return std::nullopt;
        }
    }
    // --number is the only required option.
    if (!haveNumber)
        return std::nullopt;
    return behaviour;
}

} // namespace

int main(int argc, char **argv) {
    // --help counts only as the sole argument; next to any other argument it fails the parse.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    const auto behaviour = parseArguments(argc, argv);
    if (!behaviour) {
        std::cerr << kUsage;
        return 2;
    }
    // Blocked before the instrument's thread starts, so only sigwait below ever sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        // A pseudo-terminal that cannot be had throws here, and the program ends with code 1.
        const zlv::PtyInstrument instrument(*behaviour);
        // std::endl flushes, so a script reading the path sees it at once.
        std::cout << instrument.path() << std::endl;
        int signal = 0;
        // Blocks until SIGINT or SIGTERM; leaving the block destroys the instrument, which stops
        // and joins its thread before main returns 0.
        sigwait(&stopSignals, &signal);
    } catch (const std::exception &e) {
        std::cerr << "zlv-instrument-sim: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
