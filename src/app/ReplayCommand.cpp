/*
 * Turns the arguments into options, loads the recorded run and hands it to SimSession in replay
 * mode, with a window or without. Parse settles all that can be judged from the command line
 * alone, so a bad option is reported before the record is opened. Run then turns a time limit into
 * a frame limit inside the record, which makes it hold in both modes. The record is moved into the
 * session, so whatever else needs it has to read it first.
 */
#include "app/ReplayCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/ReplayWindow.h"
#include "app/RunRecord.h"
#include "app/SimSession.h"

namespace varn {

namespace {
// The whole text must be one finite number of at least 0: "3s", "-1", "inf" and an empty text all
// fail.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// Options listed here take exactly one value that is not empty; an option added here also needs
// its own assignment in Parse.
bool TakesValue(const std::string& a) {
    return a == "--data-dir" || a == "--report" || a == "--trace" || a == "--timeline" || a == "--quit-after";
}
}  // namespace

std::optional<ReplayCommand::Options> ReplayCommand::Parse(const std::vector<std::string>& args,
                                                           std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (TakesValue(a)) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // Advancing i here keeps the loop from reading the value as an option or as the record
            // file.
            const std::string& v = args[++i];
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--report") o.reportFile = v;
            if (a == "--trace") o.traceFile = v;
            if (a == "--timeline") o.timelineFile = v;
            if (a == "--quit-after") {
                double s = 0;
                if (!ParseSeconds(v, s)) {
                    error = "--quit-after wants seconds, not '" + v + "'";
                    return std::nullopt;
                }
                o.quitAfter = s;
            }
        } else if (a == "--screenshot-at") {
            // Both values must be there: with the option at index 3, the list needs at least 6
            // arguments.
            if (i + 2 >= args.size()) {
                error = "--screenshot-at needs seconds and a file";
                return std::nullopt;
            }
            double s = 0;
            if (!ParseSeconds(args[i + 1], s) || args[i + 2].empty()) {
                error = "--screenshot-at wants seconds and a file name, not '" + args[i + 1] + "'";
                return std::nullopt;
            }
            o.screenshotAt = s;
            o.screenshotFile = args[i + 2];
            i += 2;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        } else if (o.file.empty()) {
            // The first argument without a dash is the record file, wherever it stands among the
            // options; a second one is refused below.
            o.file = a;
        } else {
            error = "one record file at a time ('" + o.file + "' and '" + a + "')";
            return std::nullopt;
        }
    }
    // Also catches an empty argument, which the loop accepts as a file name but which leaves the
    // name empty.
    if (o.file.empty()) {
        error = "which record file? varn replay FILE";
        return std::nullopt;
    }
    // Checked after the loop, since the two options may come in either order.
    if (o.headless && o.screenshotAt) {
        error = "--screenshot-at needs the window; leave out --headless";
        return std::nullopt;
    }
    return o;
}

int ReplayCommand::Run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<Options> o = Parse(args, error);
    if (!o) {
        std::fprintf(stderr, "varn replay: %s\n", error.c_str());
        return 2;
    }
    std::optional<RunRecord> record = RunRecord::Load(o->file, error);
    if (!record) {
        std::fprintf(stderr, "varn replay: %s\n", error.c_str());
        return 2;
    }
    const SimSession::Outputs outputs{"", o->traceFile, o->timelineFile, o->reportFile, o->quiet};
    if (o->quitAfter) {
        // The session counts frames at 60 a second, rounded up: 0.51 s is 30.6, so 31 frames. The
        // tolerance keeps a product such as 150.0000000001 from becoming 151, and 0 s still gives
        // 1 frame, the least a record may hold.
        const int64_t frames =
            std::max<int64_t>(1, static_cast<int64_t>(std::ceil(*o->quitAfter * 60.0 - 1e-6)));
        // The option can shorten a recorded limit but not extend it: 600 recorded and 150 asked
        // gives 150, and 900 asked stays at 600.
        record->maxFrames = record->maxFrames ? std::min(*record->maxFrames, frames) : frames;
    }
    if (o->headless)
        return SimSession::Run(std::move(*record), SimSession::Mode::Replay, o->dataDir, outputs);
    // Built while the record still has its screen size, as the next line moves the record away.
    // The window's own time limit stays empty, because the frame limit set above already ends the
    // run.
    ReplayWindow window({record->screenWidth, record->screenHeight, o->screenshotAt, o->screenshotFile, {}});
    return SimSession::Run(std::move(*record), SimSession::Mode::Replay, o->dataDir, outputs, &window);
}

}  // namespace varn
