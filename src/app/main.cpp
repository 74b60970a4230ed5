// varn: the game's single executable (play, sim, replay, level tools).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelsCheckCommand.h"
#include "app/LevelsPathCommand.h"
#include "app/LevelsRenderCommand.h"
#include "app/PlayCommand.h"
#include "app/ReplayCommand.h"
#include "app/SimCommand.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Version.h"

namespace {

void PrintUsage() {
    std::fprintf(
        stderr,
        "usage: varn [play] [--window WxH] [--fullscreen] [--seed N] [--data-dir DIR]\n"
        "                  [--screenshot-at S FILE] [--quit-after S] [--autoplay] [--status-probe]\n"
        "       varn sim [--data-dir DIR] [--seed N] [--autoplay | --monkey | --input FILE]\n"
        "                [--missions LIST] [--ads ready|none|flaky] [--max-frames N] [--record FILE]\n"
        "                [--trace FILE] [--timeline OUT.svg] [--report FILE] [--quiet]\n"
        "       varn replay FILE [--headless] [--data-dir DIR] [--report FILE] [--trace FILE]\n"
        "                [--timeline OUT.svg] [--screenshot-at S FILE] [--quit-after S] [--quiet]\n"
        "       varn levels check [FILE]\n"
        "       varn levels path (--record R [FILE] | --grid GRIDFILE) --from X,Y --to X,Y\n"
        "       varn levels render --record R|all [FILE] -o OUT.png\n"
        "       varn --version\n");
}

// The level tools: the first argument names the subcommand, which gets the arguments after it.
int DispatchLevels(const std::vector<std::string>& args) {
    const std::string subcommand = args.empty() ? "" : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (subcommand == "check") return varn::LevelsCheckCommand::Run(rest);
    if (subcommand == "path") return varn::LevelsPathCommand::Run(rest);
    if (subcommand == "render") return varn::LevelsRenderCommand::Run(rest);
    std::fprintf(stderr, "varn levels: unknown subcommand '%s'\n", subcommand.c_str());
    PrintUsage();
    return 2;
}

// Each command takes the arguments after its own name and returns the process exit code.
int Dispatch(const std::string& command, const std::vector<std::string>& args) {
    if (command == "play") return varn::PlayCommand::Run(args);
    if (command == "sim") return varn::SimCommand::Run(args);
    if (command == "replay") return varn::ReplayCommand::Run(args);
    if (command == "--version") {
        std::puts(varn::VersionString());
        return 0;
    }
    if (command == "--help" || command == "-h") {
        PrintUsage();
        return 0;
    }
    if (command == "levels") return DispatchLevels(args);
    std::fprintf(stderr, "varn: unknown command '%s'\n", command.c_str());
    PrintUsage();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Every command reads the assets found beside the executable (an install's share/varn/assets,
    // a build tree's assets/); play and sim add the data folder when they start the engine. The
    // program's context outlives main: in the browser the frame loop goes on after it returns.
#ifdef __EMSCRIPTEN__
    const std::filesystem::path packed = "/varn/assets";  // where the page packs them
#else
    const std::filesystem::path packed;
#endif
    static varn::EngineContext program;
    program.SetFolders({varn::DataFolders::FindAssets(packed, varn::DataFolders::ExecutableDir()), {}});
    if (program.Folders().assets.empty()) return 2;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command = "play";
    if (!args.empty() && (args[0].empty() || args[0][0] != '-' || args[0] == "--version" ||
                          args[0] == "--help" || args[0] == "-h")) {
        command = args[0];
        args.erase(args.begin());
    }
    return Dispatch(command, args);
}
