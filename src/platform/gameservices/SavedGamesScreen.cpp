/*
 * Shows the saved games as a scrolling list and lets the player choose, create or delete one,
 * passing each decision to the client through the handlers given at opening. The objects are built
 * once; opening resets them and shows a loading text until show() delivers the list. Creating and
 * deleting first go through a popup, and the screen changes no list entry itself: it shows a
 * progress message and waits for the client to call show() or showError(). Row buttons know their
 * index rather than their game, so slots can be reused for any list.
 */
#include "platform/gameservices/SavedGamesScreen.h"

#include <algorithm>
#include <ctime>

#include "platform/core/GameObject.h"
#include "platform/gameservices/ServicesScreenKeys.h"
#include "platform/gameservices/ServicesScreenKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine {

using namespace services_screens;

namespace {

constexpr std::size_t kNameMax = 64;  // the services' limit on a saved game's name
constexpr float kWidth = 1000, kMinHeight = 600, kMaxHeight = 1060;
constexpr float kMargin = 30;
constexpr float kListTop = 24, kListBottom = 214;
// Rows of 154 at a pitch of 166 leave a gap of 12 between them.
constexpr float kPitch = 166, kRowHeight = 154;
constexpr float kDeleteRoom = 220;
constexpr Vec2 kCreate{560, 104};
constexpr Vec2 kAnswer{340, 104};

bool nameCharacter(char c) { return letterOrDigit(c) || c == '_' || c == '-'; }

// Hours and minutes, with seconds cut off and hours not wrapped into days: 3900000 ms is 65
// minutes and gives "1:05", and 25 hours give "25:00". A negative time counts as "0:00".
std::string playedTime(std::int64_t ms) {
    const std::int64_t minutes = std::max<std::int64_t>(0, ms) / 60000;
    const std::int64_t m = minutes % 60;
    return std::to_string(minutes / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

// The device's local date and time of a moment, to the minute.
std::string savedTime(std::int64_t unixMs) {
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    // A moment that cannot be converted gives an empty text instead of a made-up date; so does a
    // formatted text that does not fit the buffer.
    if (!localtime_r(&seconds, &local)) return "";
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) ? text : "";
}

std::string details(const SavedGameMetadata& game) {
    std::string text = game.description.empty() ? "" : game.description + " \u00b7 ";
    text += phrase("servicesSavedPlayed", {playedTime(game.totalPlayedTimeMs)}) + " \u00b7 ";
    // A modification time of 0 or less means there is no saved moment to show, so a phrase of its
    // own replaces the date.
    text += game.lastModifiedUnixMs > 0 ? phrase("servicesSavedOn", {savedTime(game.lastModifiedUnixMs)})
                                        : phrase("servicesSavedNotYet");
    return text;
}

// Fills the parent from its left edge and leaves `room` free at the right.
Place leftOf(float room) { return {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-room, 0}}; }

}  // namespace

void SavedGamesScreen::build() {
    const Screen s = screen("ServicesSavedGames", kSortingOrder, kWidth, kMinHeight, kMaxHeight);
    title_.reset(&s.title);
    // showPopup() switches this group off while a question is open, so that the controls it covers
    // do not react.
    panelGroup_.reset(&s.panel.parent()->addComponent<CanvasGroup>());
    closeCross(s, "SavedGamesClose", [this] { dismiss(); });
    const Place listPlace{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kListBottom - kListTop) / 2}, {-2 * kMargin, -(kListTop + kListBottom)}};
    list_.reset(&list(s.panel, "SavedGamesList", listPlace));
    message_.reset(&label(s.panel, "SavedGamesMessage", acrossBottom(140, 64, kMargin), 34));
    create_.reset(&button(s.panel, "SavedGamesCreate", at({0.5f, 0}, {0, 28 + kCreate.y / 2}, kCreate), "button_green",
                          phrase("servicesSavedCreate"), [this] { askName(); })
                       .gameObject());
    buildConfirm(s.root);
    buildPrompt(s.root);
    s.keys.onBack = [this] { back(); };
    // Return confirms a typed name but does nothing on the delete question, which therefore needs
    // a press on its button.
    s.keys.onReturn = [this] {
        if (prompt_->activeSelf()) answerName(true);
    };
    root_.reset(&s.root);
}

void SavedGamesScreen::buildConfirm(GameObject& root) {
    const Popup p = popup(root, "SavedGamesConfirm", {860, 420});
    question_.reset(&label(p.panel, "SavedGamesConfirmText", across(30, 200, 40), 36));
    // Half the button's height plus 36 puts the centre at 88, so the lower edge is 36 above the
    // popup's. Centres 190 to either side with buttons 340 wide leave a gap of 40 between the two.
    const float y = 36 + kAnswer.y / 2;
    button(p.panel, "SavedGamesConfirmYes", at({0.5f, 0}, {-190, y}, kAnswer), "button_red",
           phrase("servicesSavedDeleteYes"), [this] { answerDelete(true); });
    button(p.panel, "SavedGamesConfirmNo", at({0.5f, 0}, {190, y}, kAnswer), "button_grey",
           phrase("servicesSavedDeleteNo"), [this] { answerDelete(false); });
    confirm_.reset(&p.object);
}

void SavedGamesScreen::buildPrompt(GameObject& root) {
    const Popup p = popup(root, "SavedGamesNew", {900, 520});
    Text& heading = label(p.panel, "SavedGamesNewTitle", across(24, 64, 40), 42);
    heading.text = phrase("servicesSavedNewTitle");
    heading.bold = true;
    newName_.reset(&field(p.panel, "SavedGamesNewName", across(112, 92, 60), phrase("servicesSavedNewHint")));
    // Typing stops at the limit; answerName() still checks the length before the name goes to the
    // client.
    newName_->characterLimit = static_cast<int>(kNameMax);
    nameMessage_.reset(&label(p.panel, "SavedGamesNewMessage", across(218, 110, 40), 32, TextAlign::Center, kRefusal));
    const float y = 36 + kAnswer.y / 2;
    button(p.panel, "SavedGamesNewOk", at({0.5f, 0}, {-190, y}, kAnswer), "button_green", phrase("servicesSavedNewOk"),
           [this] { answerName(true); });
    button(p.panel, "SavedGamesNewCancel", at({0.5f, 0}, {190, y}, kAnswer), "button_grey",
           phrase("servicesSavedNewCancel"), [this] { answerName(false); });
    prompt_.reset(&p.object);
}

void SavedGamesScreen::open(const Options& options, Handlers handlers) {
    if (!root_) build();
    options_ = options;
    handlers_ = std::move(handlers);
    // As tall as its rows need, so that a short list does not float in an empty panel.
    const float rows = static_cast<float>(std::max(1, options.maxDisplayed));
    // The height follows the most rows that may be shown, not the games that arrive, so the panel
    // does not change size when the list comes. A limit of 3 asks for 498 for the rows, plus the
    // list's insets, the band and the border.
    fitPanel(*root_, kWidth, kMinHeight, kBandHeight + kListTop + rows * kPitch + kListBottom + kBorder);
    title_->text = options.title;
    games_.clear();
    // Until a list has come the create button stays hidden, since a new name could not yet be
    // compared with the existing ones.
    listed_ = false;
    deleting_.reset();
    // Closes a question left open when the screen was last closed. It needs the popups to exist,
    // so build() must have run.
    showPopup(nullptr);
    showRows();
    setMessage(phrase("servicesSavedLoading"), false);
    root_->setActive(true);
}

void SavedGamesScreen::show(const std::vector<SavedGameMetadata>& games) {
    if (!isOpen()) return;
    const auto most = static_cast<std::size_t>(std::max(0, options_.maxDisplayed));
    // Copies at most maxDisplayed games, and a negative limit counts as 0.
    games_.assign(games.begin(), games.begin() + static_cast<std::ptrdiff_t>(std::min(most, games.size())));
    listed_ = true;
    showRows();
    setMessage(games_.empty() ? phrase("servicesSavedEmpty") : "", false);
}

GameObject& SavedGamesScreen::slot(std::size_t index) {
    // Slots are added up to the index asked for and kept for later lists. Each handler captures
    // its slot's index and checks it against the current games_, because that list may have become
    // shorter since the slot was made. showRows() finds the row and the delete button by the names
    // given here.
    while (slots_.size() <= index) {
        const std::size_t i = slots_.size();
        const std::string n = std::to_string(i);
        GameObject& s = area(list_->content->gameObject(), "SavedGameSlot" + n, listRow(i, kPitch, kRowHeight));
        Button& row = button(s, "SavedGameRow" + n, leftOf(kDeleteRoom + 16), "", "", [this, i] {
            // A copy: the handler may show a new list.
            if (i < games_.size()) run(handlers_.onSelect, SavedGameMetadata(games_[i]));
        });
        row.gameObject().getComponent<Image>()->color = kRow;
        label(row.gameObject(), "Name", across(12, 52, 28), 40, TextAlign::Left).bold = true;
        // Room for two lines: a long description wraps rather than shrinks.
        label(row.gameObject(), "Details", across(66, 80, 28), 30, TextAlign::Left, kMuted);
        // A centre at half its width from the right edge puts the button flush with that edge. The
        // row's face ends 236 from the edge, which leaves 16 between them.
        button(s, "SavedGameDelete" + n, at({1, 0.5f}, {-kDeleteRoom / 2, 0}, {kDeleteRoom, 100}), "button_red",
               phrase("servicesSavedDelete"), [this, i] {
                   if (i < games_.size()) askDelete(games_[i]);
               });
        slots_.emplace_back(&s);
    }
    return *slots_[index];
}

void SavedGamesScreen::showRows() {
    // Runs over the longer of the two: new games get new slots, and spare slots are hidden. With 5
    // slots and 3 games, the last 2 are hidden.
    for (std::size_t i = 0; i < std::max(slots_.size(), games_.size()); ++i) {
        GameObject& s = slot(i);
        s.setActive(i < games_.size());
        if (i >= games_.size()) continue;
        GameObject& row = *s.findChild("SavedGameRow" + std::to_string(i));
        row.findChild("Name")->getComponent<Text>()->text = games_[i].filename;
        row.findChild("Details")->getComponent<Text>()->text = details(games_[i]);
        s.findChild("SavedGameDelete" + std::to_string(i))->setActive(options_.allowDelete);
    }
    setListHeight(*list_, static_cast<float>(games_.size()) * kPitch);
    // With a limit of 5 the button shows for up to 4 listed games and goes at the fifth.
    create_->setActive(listed_ && options_.allowCreate && static_cast<int>(games_.size()) < options_.maxDisplayed);
}

void SavedGamesScreen::showError(const std::string& text) {
    // The rows stay as they are, so after a failed create or delete the player can still choose
    // from the list.
    if (isOpen()) setMessage(text, true);
}

void SavedGamesScreen::askDelete(const SavedGameMetadata& game) {
    // Kept as a copy, because a new list may replace games_ while the question is open.
    deleting_ = game;
    question_->text = phrase("servicesSavedDeleteQuestion", {game.filename});
    showPopup(confirm_.get());
}

void SavedGamesScreen::answerDelete(bool yes) {
    const std::optional<SavedGameMetadata> game = std::move(deleting_);
    // Moving out of an optional leaves it holding a value, so it is reset explicitly; a further
    // answer then finds no game and deletes nothing.
    deleting_.reset();
    showPopup(nullptr);
    if (!yes || !game) return;
    setMessage(phrase("servicesSavedDeleting"), false);
    run(handlers_.onDelete, *game);
}

void SavedGamesScreen::askName() {
    newName_->setText("");
    nameMessage_->text = "";
    showPopup(prompt_.get());
    // The field is activated after its popup is shown, with the text and message of the last
    // attempt cleared.
    newName_->activate();
}

void SavedGamesScreen::answerName(bool ok) {
    if (!ok) {
        showPopup(nullptr);
        return;
    }
    const std::string name = newName_->text();
    // Covers the listed games only; the client checks again for a save of that name when it opens
    // it.
    const bool taken =
        std::any_of(games_.begin(), games_.end(), [&name](const SavedGameMetadata& g) { return g.filename == name; });
    std::string problem;
    if (name.empty())
        problem = "servicesSavedNameEmpty";
    else if (name.size() > kNameMax || !std::all_of(name.begin(), name.end(), nameCharacter))
        problem = "servicesSavedNameCharacters";
    else if (taken)
        problem = "servicesSavedNameTaken";
    // A refused name leaves the prompt open with the typed text, so the player can correct it.
    // `problem` holds a phrase key, and the first check that fails decides it.
    if (!problem.empty()) {
        nameMessage_->text = phrase(problem);
        return;
    }
    showPopup(nullptr);
    setMessage(phrase("servicesSavedCreating"), false);
    run(handlers_.onCreate, name);
}

// At most one question at a time; the screen under it waits.
void SavedGamesScreen::showPopup(GameObject* popup) {
    // Passing null matches neither popup, which hides both and makes the panel usable again.
    confirm_->setActive(popup == confirm_.get());
    prompt_->setActive(popup == prompt_.get());
    panelGroup_->interactable = popup == nullptr;
}

void SavedGamesScreen::back() {
    // Back undoes one step at a time: it cancels the name prompt or answers no to the delete
    // question, and closes the screen only when neither is open.
    if (prompt_->activeSelf())
        answerName(false);
    else if (confirm_->activeSelf())
        answerDelete(false);
    else
        dismiss();
}

void SavedGamesScreen::setMessage(const std::string& text, bool refusal) {
    message_->text = text;
    message_->color = refusal ? kRefusal : kMuted;
}

void SavedGamesScreen::dismiss() {
    // Copied first because close() clears the handlers; the client is told once the screen is
    // hidden, so it may open it again from there.
    const std::function<void()> onClose = handlers_.onClose;
    close();
    if (onClose) onClose();
}

void SavedGamesScreen::close() {
    // Dropping the handlers lets go of what they captured. onClose is not run here, since the
    // client calls this itself when a selection ends.
    handlers_ = {};
    if (root_) root_->setActive(false);
}

bool SavedGamesScreen::isOpen() const { return root_ && root_->activeSelf(); }

}  // namespace engine
