// One thing a person did, as the sim feeds it to the game and a record file keeps it: a finger
// down, moved or up at a screen point, the keys' move, or a button (pause, a card) pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/ui/GameInput.h"

namespace varn {

struct InputEvent {
    enum class Kind { Down, Move, Up, Keys, Press };
    // Who made it: the sim's own menu steps, the autopilot, the monkey, or a recorded input file.
    enum class Source { Runner, Autopilot, Monkey, File };

    int64_t frame = 0;  // the frame whose input step applies it
    Kind kind = Kind::Down;
    Source source = Source::Runner;
    int pointer = 0;   // Down, Move, Up: the finger
    Vector2 position;  // Down, Move, Up: screen pixels from the bottom left; Keys: the axes
    InputButton button = InputButton::Pause;  // Press

    bool operator==(const InputEvent&) const = default;

    // The same event with its position on the 1/100 pixel grid a record file keeps, so that a
    // replayed run sees exactly what the recorded one saw.
    InputEvent Normalised() const;

    // {"frame", "by", "kind", ...} as a record file holds it; positions rounded to 1/100 pixel.
    nlohmann::ordered_json ToJson() const;
    // Nothing, with the reason in error, for a line that is not an input event.
    static std::optional<InputEvent> FromJson(const nlohmann::json& j, std::string& error);

    static const char* KindName(Kind kind);
    static const char* SourceName(Source source);
    static const char* ButtonName(InputButton button);
};

}  // namespace varn
