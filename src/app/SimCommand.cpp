/*
 * Turns the parsed options into the setup of a run and hands it to SimSession in record mode. Bad
 * options or an input file that does not load return 2 before a session starts; otherwise the
 * session's code is returned.
 */
#include "app/SimCommand.h"

#include <cstdio>
#include <random>

#include "app/RunRecord.h"
#include "app/SimOptions.h"
#include "app/SimSession.h"

namespace varn {

int SimCommand::Run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<SimOptions> o = SimOptions::Parse(args, error);
    if (!o) {
        std::fprintf(stderr, "varn sim: %s\n", error.c_str());
        return 2;
    }
    RunRecord setup;
    if (!o->inputFile.empty()) {
        std::optional<RunRecord> input = RunRecord::Load(o->inputFile, error);
        if (!input) {
            std::fprintf(stderr, "varn sim: --input %s\n", error.c_str());
            return 2;
        }
        // Just the inputs are taken from the file; missions, limits and seeds come from this
        // command line.
        setup.inputs = std::move(input->inputs);
    }
    setup.missions = o->missions;
    setup.ads = o->ads;
    setup.maxFrames = o->maxFrames;
    setup.autoplay = o->autoplay;
    setup.monkey = o->monkey;
    // A drawn seed is kept in the setup like a given one, and the other three derive from it.
    setup.seed = o->seed ? *o->seed : std::random_device{}();
    setup.autopilotSeed = SimSession::DerivedSeed(setup.seed, 1);
    setup.adsSeed = SimSession::DerivedSeed(setup.seed, 2);
    setup.monkeySeed = SimSession::DerivedSeed(setup.seed, 3);
    const SimSession::Outputs outputs{o->recordFile, o->traceFile, o->timelineFile, o->reportFile, o->quiet};
    return SimSession::Run(std::move(setup), SimSession::Mode::Record, o->dataDir, outputs);
}

}  // namespace varn
