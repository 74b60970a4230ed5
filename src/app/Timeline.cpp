/*
 * Turns a run's JSON events into an SVG picture with one band per stage, stacked downwards. Of
 * feeds the events in order to Read, which opens a stage at stage_start, files the drawable events
 * under it and closes it at stage_end. Svg picks one time scale for all stages, then sets the
 * Picture's top and start for each band before the drawing functions run, because they place
 * everything relative to those two. A missing key falls back to the default given to value(), but
 * a key of an incompatible type makes it throw.
 */
#include "app/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/OutputFile.h"

namespace varn {

namespace {
using Json = nlohmann::ordered_json;

constexpr double kLeft = 150;  // room for the lane names
constexpr double kRight = 30;
constexpr double kTop = 80;  // the title and the legend
constexpr double kStageHeight = 150;
constexpr double kMaxPixelsPerSecond = 12;
constexpr double kPlotWidth = 1100;

// Lanes within a stage's band, from its top.
constexpr double kTitleY = 16;
constexpr double kHealthTop = 26;
constexpr double kHealthHeight = 44;
constexpr double kPlayerY = 82;  // hits, deaths, continues, cards, pick-ups
constexpr double kEnemyY = 104;  // fire, kills, the general
constexpr double kStageY = 126;  // control, gate, arrow, panels, the end

using Stage = Timeline::Stage;

// The lines a timeline draws; shots and the run's bookkeeping are left out.
bool Drawn(const std::string& name) {
    // Every name here needs a branch in DrawSpans, DrawHealth or DrawEvents to show up, and an
    // event missing from the list never reaches them, because Read drops it. heal, for one, is
    // used only by DrawHealth.
    static const char* const kDrawn[] = {"control", "fire",        "hit",          "heal",     "death",
                                         "gate",    "panel",       "exit_arrow",   "coin",     "pickup",
                                         "advert",  "card_played", "general_move", "continue", "stage_end"};
    // Each entry is compared with a std::string, so this matches the text and not the pointers.
    return std::find(std::begin(kDrawn), std::end(kDrawn), name) != std::end(kDrawn);
}

// Works byte by byte, so UTF-8 text passes through unchanged. The quote is replaced too, which
// keeps the result usable inside an attribute.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One decimal is a tenth of a pixel for positions and a tenth of a second for times. DrawAxis
// relies on there being exactly one.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

const char* ResultColour(const std::string& result) {
    if (result == "won") return "#2e7d32";
    if (result == "died") return "#b71c1c";
    // Grey covers every other result, including the empty one Read stores when stage_end names
    // none.
    return "#757575";
}

// Collects the SVG text and maps stage time to pixels. Text and titles are escaped here, but
// colours and the extra attributes are written as they come, so callers must pass only well-formed
// attributes there. Later shapes paint over earlier ones.
class Picture {
public:
    explicit Picture(double scale) : scale(scale) {}
    std::ostringstream svg;
    double scale;
    double top = 0;
    double start = 0;

    // With a scale of 12 and a start of 40, an event at 45 s lands at 150 + 5 * 12 = 210.
    double X(double t) const { return kLeft + (t - start) * scale; }
    void Text(double x, double y, const std::string& text, const char* extra = "") {
        svg << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" " << extra << ">" << Escape(text)
            << "</text>\n";
    }
    void Line(double x1, double y1, double x2, double y2, const char* colour, double width = 1,
              const char* extra = "") {
        svg << "<line x1=\"" << Num(x1) << "\" y1=\"" << Num(y1) << "\" x2=\"" << Num(x2) << "\" y2=\""
            << Num(y2) << "\" stroke=\"" << colour << "\" stroke-width=\"" << Num(width) << "\" " << extra
            << "/>\n";
    }
    void Rect(double x, double y, double w, double h, const char* fill, const char* extra = "") {
        // The minimum width keeps a span that opens and closes at the same moment visible, and
        // avoids a negative width, which SVG does not allow.
        svg << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(std::max(w, 0.5))
            << "\" height=\"" << Num(h) << "\" fill=\"" << fill << "\" " << extra << "/>\n";
    }
    void Circle(double x, double y, double r, const char* fill, const std::string& title) {
        // The title child is what viewers show as a tooltip, so details such as the time need no
        // room in the lane.
        svg << "<circle cx=\"" << Num(x) << "\" cy=\"" << Num(y) << "\" r=\"" << Num(r) << "\" fill=\""
            << fill << "\"><title>" << Escape(title) << "</title></circle>\n";
    }
    void Marker(const char* shape, double x, double y, double size, const char* fill,
                const std::string& title) {
        std::string points;
        // Any name other than diamond gives the triangle.
        if (std::string(shape) == "diamond") {
            points = Num(x) + "," + Num(y - size) + " " + Num(x + size) + "," + Num(y) + " " + Num(x) + "," +
                     Num(y + size) + " " + Num(x - size) + "," + Num(y);
        } else {  // a triangle pointing down: a blow from above
            points = Num(x - size) + "," + Num(y - size) + " " + Num(x + size) + "," + Num(y - size) + " " +
                     Num(x) + "," + Num(y + size);
        }
        svg << "<polygon points=\"" << points << "\" fill=\"" << fill << "\"><title>" << Escape(title)
            << "</title></polygon>\n";
    }
    void Cross(double x, double y, double size, const char* colour, double width, const std::string& title) {
        // The title sits on the group, so it covers both strokes.
        svg << "<g stroke=\"" << colour << "\" stroke-width=\"" << Num(width) << "\"><title>" << Escape(title)
            << "</title>";
        svg << "<line x1=\"" << Num(x - size) << "\" y1=\"" << Num(y - size) << "\" x2=\"" << Num(x + size)
            << "\" y2=\"" << Num(y + size) << "\"/>";
        svg << "<line x1=\"" << Num(x - size) << "\" y1=\"" << Num(y + size) << "\" x2=\"" << Num(x + size)
            << "\" y2=\"" << Num(y - size) << "\"/></g>\n";
    }
};

void DrawAxis(Picture& p, const Stage& s) {
    const double duration = s.end - s.start;
    // Labels every 5 s would crowd a wide stage: at 12 pixels per second, 50 s is exactly 600
    // pixels and keeps the 5 s step, while 60 s is 720 and takes 10.
    const double step = duration * p.scale > 600 ? 10 : 5;
    // The small allowance keeps the last tick when the duration is a multiple of the step but
    // falls just short through rounding.
    for (double t = 0; t <= duration + 1e-9; t += step) {
        const double x = p.X(s.start + t);
        p.Line(x, p.top + kHealthTop, x, p.top + kStageY + 8, "#e0e0e0");
        // Steps are whole seconds, so the last two characters are always the decimal part: "10.0"
        // becomes "10". The label lies 146 below the band's top, just inside its height of 150.
        p.Text(x, p.top + kStageY + 20, Num(t).substr(0, Num(t).size() - 2) + " s",
               "font-size=\"9\" fill=\"#9e9e9e\" text-anchor=\"middle\"");
    }
    const char* lanes[] = {"health", "player", "enemies", "stage"};
    const double ys[] = {kHealthTop + kHealthHeight / 2, kPlayerY, kEnemyY, kStageY};
    for (int i = 0; i < 4; ++i) {
        p.Text(kLeft - 8, p.top + ys[i] + 4, lanes[i],
               "font-size=\"11\" fill=\"#616161\" text-anchor=\"end\"");
        // The health lane gets a box instead of a centre line, as its height carries a value.
        if (i > 0) p.Line(kLeft, p.top + ys[i], p.X(s.end), p.top + ys[i], "#bdbdbd", 0.5);
    }
    // Drawn after the tick lines, so its opaque fill hides them within the health lane. It must
    // also come before the panels and the health curve, or it would cover them.
    p.Rect(kLeft, p.top + kHealthTop, (s.end - s.start) * p.scale, kHealthHeight, "#fafafa",
           "stroke=\"#e0e0e0\"");
}

// Open spans (the gate, a panel) from their shown and hidden events.
void DrawSpans(Picture& p, const Stage& s) {
    // Negative means closed, which works because event times are not expected below zero.
    double gateOpen = -1;
    std::map<std::string, double> panels;
    for (const Json& e : s.events) {
        const std::string name = e.value("event", "");
        const double t = e.value("t", 0.0);
        if (name == "gate") {
            const bool open = e.value("open", false);
            // A repeated open keeps the first time, and a close without an open draws nothing.
            if (open && gateOpen < 0) gateOpen = t;
            if (!open && gateOpen >= 0) {
                p.Rect(p.X(gateOpen), p.top + kStageY - 7, (t - gateOpen) * p.scale, 14, "#a5d6a7");
                gateOpen = -1;
            }
        } else if (name == "panel") {
            const std::string which = e.value("panel", "");
            if (e.value("shown", false)) {
                // Panels are tracked by name, so several can be open at once and their translucent
                // boxes overlap. Showing one again before it is hidden restarts its span.
                panels[which] = t;
            } else if (panels.count(which)) {
                p.Rect(p.X(panels[which]), p.top + kHealthTop, (t - panels[which]) * p.scale, kHealthHeight,
                       "#90a4ae", "opacity=\"0.35\"");
                p.Text(p.X(panels[which]) + 2, p.top + kHealthTop + 10, which,
                       "font-size=\"9\" fill=\"#455a64\"");
                panels.erase(which);
            }
        }
    }
    // A gate still open when the stage ends has no closing event, so its span runs to the stage's
    // end.
    if (gateOpen >= 0)
        p.Rect(p.X(gateOpen), p.top + kStageY - 7, (s.end - gateOpen) * p.scale, 14, "#a5d6a7");
    // The same goes for panels that were never hidden.
    for (const auto& [which, since] : panels) {
        p.Rect(p.X(since), p.top + kHealthTop, (s.end - since) * p.scale, kHealthHeight, "#90a4ae",
               "opacity=\"0.35\"");
    }
}

void DrawHealth(Picture& p, const Stage& s) {
    std::string points;
    double ratio = -1;  // unknown until the first hit; full is drawn until then
    // SVG's y grows downwards, so full health is the top of the lane. A ratio of 0.6 lies 44 * 0.4
    // = 17.6 below it.
    auto y = [&](double r) { return p.top + kHealthTop + kHealthHeight * (1 - r); };
    auto add = [&](double t, double r) { points += Num(p.X(t)) + "," + Num(y(r)) + " "; };
    add(s.start, 1);
    double last = 1;
    for (const Json& e : s.events) {
        const std::string name = e.value("event", "");
        const double t = e.value("t", 0.0);
        if (name == "hit" && e.value("side", "") == "player") {
            const double max = e.value("max", 100.0);
            // Health after the hit as a share of the maximum; a maximum of zero counts as empty
            // and avoids the division.
            ratio = max > 0 ? e.value("health", 0.0) / max : 0;
        } else if (name == "heal" && e.value("side", "") == "player") {
            // A heal is drawn as a return to full health, whatever amount the event may carry.
            ratio = 1;
        } else {
            continue;
        }
        // Two points at the same time, the old level and then the new one, make a vertical step.
        // With a single point the line would slope, as if health had drained slowly between hits.
        add(t, last);
        add(t, ratio);
        last = ratio;
    }
    // Carries the last level to the end of the stage; without any hit or heal this gives a flat
    // line at full.
    add(s.end, last);
    p.svg << "<polyline points=\"" << points
          << "\" fill=\"none\" stroke=\"#1565c0\" stroke-width=\"1.5\"/>\n";
}

// Draws the events that are single moments. The gate, panels and heals match no branch here, since
// DrawSpans and DrawHealth take care of them, and neither does a hit on any side but the player's.
void DrawEvents(Picture& p, const Stage& s) {
    for (const Json& e : s.events) {
        const std::string name = e.value("event", "");
        const double x = p.X(e.value("t", 0.0));
        const double top = p.top;
        const std::string at = Num(e.value("t", 0.0) - s.start) + " s";
        if (name == "hit" && e.value("side", "") == "player") {
            // The marker grows with damage up to a limit: 20 gives a size of 5, and 50 or more
            // gives 8.
            p.Marker("triangle", x, top + kPlayerY, 3 + std::min(5.0, e.value("damage", 0.0) / 10), "#e53935",
                     "hit " + Num(e.value("damage", 0.0)) + " at " + at);
        } else if (name == "death" && e.value("side", "") == "player") {
            // The player's death must be tested before the plain death branch below, which takes
            // every other side as an enemy.
            p.Cross(x, top + kPlayerY, 7, "#000000", 3, "the player died at " + at);
        } else if (name == "death") {
            p.Cross(x, top + kEnemyY, 3.5, "#6d4c41", 1.5, e.value("who", "") + " killed at " + at);
        } else if (name == "fire") {
            p.Line(x, top + kEnemyY - 9, x, top + kEnemyY - 3, "#ff8c1a", 1.2);
        } else if (name == "general_move") {
            // The target may be a string, used as it is, or another value such as a number, which
            // dump() turns into text: 3 reads "stand 3". A missing target reads "stand null".
            const Json to = e.contains("to") ? e["to"] : Json(nullptr);
            const std::string where = to.is_string() ? to.get<std::string>() : "stand " + to.dump();
            p.Marker("diamond", x, top + kEnemyY + 6, 5, "#6a1b9a", "general to " + where + " at " + at);
        } else if (name == "continue") {
            p.Circle(x, top + kPlayerY, 6, "#f9a825", "continue (" + e.value("kind", "") + ") at " + at);
        } else if (name == "card_played") {
            p.Marker("diamond", x, top + kPlayerY - 10, 6, "#1e88e5",
                     "card " + e.value("card", "") + " at " + at);
            p.Text(x + 8, top + kPlayerY - 7, e.value("card", ""), "font-size=\"9\" fill=\"#1565c0\"");
        } else if (name == "pickup") {
            p.Circle(x, top + kPlayerY + 9, 3.5, "#43a047", "picked up " + e.value("kind", "") + " at " + at);
        } else if (name == "coin") {
            p.Circle(x, top + kPlayerY + 9, 1.8, "#fbc02d", "coin at " + at);
        } else if (name == "control") {
            p.Line(x, top + kHealthTop, x, top + kStageY + 8, "#2e7d32", 2);
            p.Text(x + 3, top + kHealthTop + 10, "control", "font-size=\"9\" fill=\"#2e7d32\"");
        } else if (name == "exit_arrow" && e.value("shown", false)) {
            // Only the showing is marked; an arrow being hidden falls through and draws nothing.
            p.Marker("triangle", x, top + kStageY, 6, "#0277bd", "exit arrow shown at " + at);
        } else if (name == "advert") {
            p.Circle(x, top + kStageY, 5, "#8e24aa",
                     "advert " + e.value("kind", "") + ": " + e.value("outcome", ""));
        } else if (name == "stage_end") {
            p.Line(x, top + kHealthTop, x, top + kStageY + 8, ResultColour(s.result), 3);
        }
    }
}

void DrawLegend(std::ostringstream& svg, double width) {
    struct Item {
        const char* colour;
        const char* text;
    };
    const Item items[] = {
        {"#1565c0", "health"},        {"#e53935", "hit"},         {"#000000", "death"},
        {"#f9a825", "continue"},      {"#1e88e5", "card"},        {"#43a047", "pick-up"},
        {"#fbc02d", "coin"},          {"#ff8c1a", "enemy fires"}, {"#6d4c41", "enemy killed"},
        {"#6a1b9a", "general moves"}, {"#a5d6a7", "gate open"},   {"#0277bd", "exit arrow"},
        {"#2e7d32", "control / won"}, {"#b71c1c", "died"}};
    double x = kLeft;
    double y = 36;
    for (const Item& i : items) {
        // Estimates the text's width from its length, since nothing here measures fonts: "health"
        // takes 18 + 6 * 6.2 = 55.2 pixels, swatch included.
        const double w = 18 + 6.2 * static_cast<double>(std::string(i.text).size());
        // Starts a new row when the item would cross the right margin. All items together take
        // about 928 pixels, so a picture 1000 wide, with 820 between its margins, needs two rows.
        // Those end at 60, above the first band at kTop; more items or longer names must still fit
        // in that space.
        if (x + w > width - kRight) {
            x = kLeft;
            y += 14;
        }
        svg << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"10\" height=\"10\" fill=\""
            << i.colour << "\"/>";
        svg << "<text x=\"" << Num(x + 14) << "\" y=\"" << Num(y + 9)
            << "\" font-size=\"10\" fill=\"#424242\">" << i.text << "</text>\n";
        x += w;
    }
}
}  // namespace

// Events must come in the order they happened, because Read assigns each one to the stage open at
// that moment.
Timeline Timeline::Of(const std::vector<Json>& events) {
    Timeline timeline;
    for (const Json& e : events) timeline.Read(e);
    return timeline;
}

void Timeline::Read(const Json& e) {
    const std::string name = e.value("event", "");
    if (name == "stage_start") {
        const double t = e.value("t", 0.0);
        // Start and end both begin at t, so a stage with no further events has zero length. A
        // stage_start while another stage is open simply moves on to the new one, and the earlier
        // stage keeps the events it has.
        stages.push_back({e.value("mission", 0), e.value("stage", 0), t, t});
        // An index stays valid when the vector grows, where a pointer to the stage would not.
        open = stages.size() - 1;
        return;
    }
    // Whatever comes before the first stage or between two stages belongs to none and is dropped.
    if (!open) return;
    Stage& s = stages[*open];
    // Events that are not drawn still move the end, so the band covers the whole time played. The
    // end is never put before the start.
    s.end = std::max(s.start, e.value("t", s.start));
    // Stored before the stage is closed below, so stage_end itself is kept and DrawEvents can draw
    // its line.
    if (Drawn(name)) s.events.push_back(e);
    if (name == "stage_end") {
        s.result = e.value("result", "");
        open.reset();
    }
}

std::string Timeline::Svg() const {
    // Starting at 1 avoids a division by zero when there are no stages or only ones of zero
    // length.
    double longest = 1;
    for (const Stage& s : stages) longest = std::max(longest, s.end - s.start);
    // One scale for all bands lets their lengths be compared. A longest stage of 60 s keeps the
    // full 12 pixels per second and is 720 wide; one of 200 s is squeezed to 5.5 so that it fits
    // the 1100.
    const double scale = std::min(kMaxPixelsPerSecond, kPlotWidth / longest);
    const double width = std::max(kLeft + longest * scale + kRight, 1000.0);
    // Room for at least one band, where the line about no stage being played goes.
    const double height = kTop + kStageHeight * static_cast<double>(std::max<size_t>(stages.size(), 1)) + 10;

    Picture p(scale);
    p.svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width) << "\" height=\""
          << Num(height) << "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    p.svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    p.Text(kLeft, 24, "Varn run: one timeline per stage (game seconds from the stage's start)",
           "font-size=\"15\" font-weight=\"bold\" fill=\"#212121\"");
    DrawLegend(p.svg, width);
    if (stages.empty()) p.Text(kLeft, kTop + 30, "no stage was played", "font-size=\"12\" fill=\"#757575\"");
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        // Both fields have to be set before any of the drawing calls below, or the band would land
        // on the previous one with its times shifted.
        p.top = kTop + kStageHeight * static_cast<double>(i);
        p.start = s.start;
        int deaths = 0;
        for (const Json& e : s.events) {
            if (e.value("event", "") == "death" && e.value("side", "") == "player") ++deaths;
        }
        // The temporary string behind c_str() lives until the call returns, and Text writes it out
        // at once, so the pointer is not kept.
        p.Text(10, p.top + kTitleY,
               "Mission " + std::to_string(s.mission) + ", stage " + std::to_string(s.stage) + ": " +
                   s.result + " after " + Num(s.end - s.start) + " s" +
                   (deaths ? ", " + std::to_string(deaths) + (deaths == 1 ? " death" : " deaths") : ""),
               (std::string("font-size=\"12\" font-weight=\"bold\" fill=\"") + ResultColour(s.result) + "\"")
                   .c_str());
        // The order is the stacking: axis and box at the back, then the translucent spans, the
        // health curve, and the event marks on top.
        DrawAxis(p, s);
        DrawSpans(p, s);
        DrawHealth(p, s);
        DrawEvents(p, s);
    }
    p.svg << "</svg>\n";
    return p.svg.str();
}

bool Timeline::Write(const std::string& path, std::string& error) const {
    return OutputFile::Write(path, Svg(), error);
}

}  // namespace varn
