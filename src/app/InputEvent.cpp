/*
 * Turns input events into JSON records and back. The same name functions serve both ways: ToJson
 * writes what they return, and FromJson searches the tables of enum values for the one whose name
 * matches the text. FromJson checks a field before using it and stops at the first bad one, with
 * the reason in error. Both handle just the fields that the event's kind uses, so the others come
 * back at their defaults.
 */
#include "app/InputEvent.h"

#include <cmath>

namespace varn {

namespace {
// An enumerator has to be in its table here to be readable: ToJson could write one that is
// missing, but FromJson would refuse its name.
constexpr InputEvent::Kind kKinds[] = {InputEvent::Kind::Down, InputEvent::Kind::Move, InputEvent::Kind::Up,
                                       InputEvent::Kind::Keys, InputEvent::Kind::Press};
constexpr InputEvent::Source kSources[] = {InputEvent::Source::Runner, InputEvent::Source::Autopilot,
                                           InputEvent::Source::Monkey, InputEvent::Source::File};
constexpr InputButton kButtons[] = {InputButton::Pause, InputButton::Card1, InputButton::Card2,
                                    InputButton::Card3};

constexpr double kMaxCoordinate = 1e6;  // far beyond any screen, well inside a float
constexpr int kMaxPointer = 255;

// The text under key, fallback when it is absent; what is there else, for the error.
std::string TextField(const nlohmann::json& j, const char* key, const std::string& fallback) {
    // A value of the wrong type turns into words that match no name, so a kind of 5 is refused
    // with 'a JSON number' in the error.
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    return it->is_string() ? it->get<std::string>() : "a JSON " + std::string(it->type_name());
}

bool IsCoordinate(const nlohmann::json& v) {
    // Compared as a double, before the value is narrowed to a float.
    return v.is_number() && std::abs(v.get<double>()) <= kMaxCoordinate;
}

float Round2(float v) {
    // 12.346 becomes 12.35; halves go away from zero.
    return std::round(v * 100.0f) / 100.0f;
}

// The decimal a person reads for a value on the 1/100 grid; it reads back as the same float.
double Decimal(float v) {
    // Widening the float 12.35 gives 12.3500003..., which would be written out in full; rounding
    // again as a double gives plain 12.35.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

template <class T, size_t N>
std::optional<T> ByName(const T (&values)[N], const char* (*name)(T), const std::string& text) {
    for (T v : values) {
        if (text == name(v)) return v;
    }
    return std::nullopt;
}

bool IsPointer(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::Down || kind == InputEvent::Kind::Move || kind == InputEvent::Kind::Up;
}
}  // namespace

const char* InputEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::Down:
            return "down";
        case Kind::Move:
            return "move";
        case Kind::Up:
            return "up";
        case Kind::Keys:
            return "keys";
        case Kind::Press:
            return "press";
    }
    return "?";
}

const char* InputEvent::SourceName(Source source) {
    switch (source) {
        case Source::Runner:
            return "runner";
        case Source::Autopilot:
            return "autopilot";
        case Source::Monkey:
            return "monkey";
        case Source::File:
            return "input";
    }
    return "?";
}

const char* InputEvent::ButtonName(InputButton button) {
    switch (button) {
        case InputButton::Pause:
            return "pause";
        case InputButton::Card1:
            return "card1";
        case InputButton::Card2:
            return "card2";
        case InputButton::Card3:
            return "card3";
        // A count, not a button: it gets '?', and kButtons leaves it out so that no text reads
        // back as it.
        case InputButton::Count:
            break;
    }
    return "?";
}

InputEvent InputEvent::Normalised() const {
    InputEvent e = *this;
    // The axes of a Keys event are rounded as well: 0.7071 becomes 0.71.
    e.position = {Round2(position.x), Round2(position.y)};
    return e;
}

nlohmann::ordered_json InputEvent::ToJson() const {
    // ordered_json keeps the fields in the order they are added here.
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["by"] = SourceName(source);
    j["kind"] = KindName(kind);
    if (IsPointer(kind)) {
        j["pointer"] = pointer;
        j["x"] = Decimal(Round2(position.x));
        j["y"] = Decimal(Round2(position.y));
    } else if (kind == Kind::Keys) {
        j["x"] = Decimal(Round2(position.x));
        j["y"] = Decimal(Round2(position.y));
    } else {
        j["button"] = ButtonName(button);
    }
    return j;
}

std::optional<InputEvent> InputEvent::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "an input event is an object";
        return std::nullopt;
    }
    InputEvent e;
    const auto frame = j.find("frame");
    if (frame == j.end() || !frame->is_number_integer() || frame->get<int64_t>() < 1) {
        error = "frame: a frame number from 1 is needed";
        return std::nullopt;
    }
    e.frame = frame->get<int64_t>();
    // A line without by counts as coming from an input file.
    const std::string by = TextField(j, "by", "input");
    const auto source = ByName(kSources, &SourceName, by);
    if (!source) {
        error = "by: '" + by + "' is not runner, autopilot, monkey or input";
        return std::nullopt;
    }
    e.source = *source;
    const std::string kindText = TextField(j, "kind", "");
    const auto kind = ByName(kKinds, &KindName, kindText);
    if (!kind) {
        error = "kind: '" + kindText + "' is not down, move, up, keys or press";
        return std::nullopt;
    }
    e.kind = *kind;
    // A press has no position, so it returns before x and y are asked for.
    if (e.kind == Kind::Press) {
        const std::string name = TextField(j, "button", "");
        const auto button = ByName(kButtons, &ButtonName, name);
        if (!button) {
            error = "button: '" + name + "' is not pause, card1, card2 or card3";
            return std::nullopt;
        }
        e.button = *button;
        return e;
    }
    const auto x = j.find("x");
    const auto y = j.find("y");
    if (x == j.end() || y == j.end() || !IsCoordinate(*x) || !IsCoordinate(*y)) {
        error = "x, y: numbers from -1000000 to 1000000 are needed";
        return std::nullopt;
    }
    // Kept as read, not rounded to the 1/100 grid; Normalised does that.
    e.position = {x->get<float>(), y->get<float>()};
    if (IsPointer(e.kind)) {
        const auto pointer = j.find("pointer");
        // Checked as a 64-bit number first, so a huge value cannot wrap into range when it is
        // narrowed to int.
        if (pointer == j.end() || !pointer->is_number_integer() || pointer->get<int64_t>() < 0 ||
            pointer->get<int64_t>() > kMaxPointer) {
            error = "pointer: a finger number from 0 to 255 is needed";
            return std::nullopt;
        }
        e.pointer = pointer->get<int>();
    }
    return e;
}

}  // namespace varn
