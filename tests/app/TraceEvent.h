// A trace line as the sim writes it, for tests that feed reports and timelines by hand.
#pragma once

#include <nlohmann/json.hpp>

namespace varn {

inline nlohmann::ordered_json TraceEvent(double t, const char* event,
                                         nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json e;
    e["frame"] = static_cast<int>(t * 60);
    e["t"] = t;
    e["event"] = event;
    for (auto& [k, v] : fields.items()) e[k] = v;
    return e;
}

}  // namespace varn
