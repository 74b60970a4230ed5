/*
 * Shows one shared panel for two kinds of message and remembers which kind is up, since the single
 * button acts on it. ShowError is called from outside, while OnUpdate polls the preferences store
 * and raises the save warning itself when no game is live. Both go through Show, which wraps the
 * text and emits a trace event; OnButtonPressed closes the panel and emits the matching one.
 */
#include "ui/MessagePanelUI.h"

#include <sstream>

#include "flow/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Trace.h"
#include "platform/store/PrefsStore.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<MessagePanelUI>("MessagePanelUI");

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

const char* PanelName(bool error) {
    return error ? "error" : "save_warning";
}
}  // namespace

void MessagePanelUI::Describe(Fields& f) {
    f.Field("panelObjects", panelObjects);
    f.Field("headingText", headingText);
    f.Field("messageText", messageText);
    f.Field("buttonLabel", buttonLabel);
    f.Method("OnMessageButtonPressed", [this] { OnButtonPressed(); });
}

void MessagePanelUI::OnStart() {
    if (panelObjects) panelObjects->SetActive(false);
}

void MessagePanelUI::OnUpdate() {
    // The warning waits while another message is up, so it does not overwrite a stage error that
    // is still to be read.
    if (saveWarned || Shown() || Engine().Prefs().Saving()) return;
    // With no GameManager at all the warning is free to show.
    if (const GameManager* game = GameManager::Instance(); game && game->GameLive()) return;
    ShowSaveWarning();
}

void MessagePanelUI::ShowError(const std::string& message) {
    Show(Kind::Error, ErrorHeading, "This stage cannot be built:\n" + message, "Home");
}

void MessagePanelUI::ShowSaveWarning() {
    // Set here rather than in OnUpdate, so a direct call also uses up the one warning.
    saveWarned = true;
    Show(Kind::SaveWarning, SaveHeading, SaveMessage, "OK");
}

void MessagePanelUI::Show(Kind shown, const std::string& heading, const std::string& message,
                          const std::string& button) {
    // Kept for OnButtonPressed, which needs it for the trace name and to decide whether to go
    // home.
    kind = shown;
    SetText(headingText, heading);
    SetText(messageText, Wrap(message, LineLength));
    SetText(buttonLabel, button);
    if (panelObjects) panelObjects->SetActive(true);
    Engine().Trace().Emit("panel", {{"panel", PanelName(kind == Kind::Error)}, {"shown", true}});
}

void MessagePanelUI::OnButtonPressed() {
    if (panelObjects) panelObjects->SetActive(false);
    Engine().Trace().Emit("panel", {{"panel", PanelName(kind == Kind::Error)}, {"shown", false}});
    if (kind == Kind::Error && VarnUIManager::Instance) VarnUIManager::Instance->ReturnHome();
}

std::string MessagePanelUI::Wrap(const std::string& text, size_t length) {
    std::string out;
    std::istringstream paragraphs(text);
    std::string paragraph;
    // Line breaks already in the text are kept, so the error's own first line stays apart from the
    // message under it. Runs of spaces inside a line shrink to one.
    while (std::getline(paragraphs, paragraph)) {
        if (!out.empty()) out += '\n';
        std::istringstream words(paragraph);
        std::string word;
        size_t lineLength = 0;
        while (words >> word) {
            // The 1 is the space before the word. With length 30, "Your saves cannot be written."
            // fills 29, and the next "Your" would make 34, so it starts a new line. Requiring
            // lineLength above 0 keeps an overlong first word from leaving an empty line before
            // it.
            if (lineLength > 0 && lineLength + 1 + word.size() > length) {
                out += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                out += ' ';
                ++lineLength;
            }
            out += word;
            lineLength += word.size();
        }
    }
    return out;
}

}  // namespace varn
