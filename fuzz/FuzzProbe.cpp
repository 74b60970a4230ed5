/*
 * Registers the probe under the name content files use and lists its fields and methods for the
 * Fields visitor. The methods write into the described fields, so a call from a file changes the
 * same state that its data fills.
 */
#include "FuzzProbe.h"

#include "platform/content/ComponentRegistry.h"

namespace varn::fuzz {

namespace {
const bool registered = ComponentRegistry::Add<FuzzProbe>("FuzzProbe");
// The numbers must match the order of Kind: Plain 0, Striped 1, Dotted 2.
constexpr EnumName kKinds[] = {{"Plain", 0}, {"Striped", 1}, {"Dotted", 2}};
}  // namespace

// Serves both the single stats record and each entry of levels.
void FuzzProbe::Stats::Describe(Fields& f) {
    f.Field("range", range);
    f.Field("count", count);
    f.Field("tags", tags);
    f.Field("codes", codes);
}

void FuzzProbe::Describe(Fields& f) {
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("weight", weight);
    f.Field("label", label);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("turn", turn);
    f.Field("tint", tint);
    f.Field("kind", kind, kKinds);
    f.Field("target", target);
    f.Field("part", part);
    f.Field("anchor", anchor);
    f.Field("controller", controller);
    f.Field("clip", clip);
    f.Field("stats", stats);
    f.Field("levels", levels);
    f.Field("spawns", spawns);
    f.Field("points", points);
    f.Field("grid", grid);
    f.Method("Touch", [this] { ++count; });
    f.Method("TakeInt", [this](int n) { count = n; });
    f.Method("TakeFloat", [this](float v) { speed = v; });
    f.Method("TakeBool", [this](bool v) { flag = v; });
    f.Method("TakeString", [this](const std::string& s) { label = s; });
}

}  // namespace varn::fuzz
