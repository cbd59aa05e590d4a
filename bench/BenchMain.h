#pragma once
// The main of every benchmark program: an offscreen Qt application, then Google Benchmark.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Prints the console report and remembers each benchmark's fastest repetition, for the programs
// that end with the ratio of a figure to its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double ms = run.GetAdjustedRealTime();
            auto [it, inserted] = best.emplace(run.run_name.function_name, ms);
            if (!inserted && ms < it->second) it->second = ms;
        }
    }
    std::map<std::string, double> best;
};
