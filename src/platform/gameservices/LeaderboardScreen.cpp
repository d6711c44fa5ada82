/*
 * Builds the leaderboard screen once, at the first opening, and afterwards refills the same
 * objects. Opening clears the old content and shows a loading text; then a page or an error
 * replaces it, and either is ignored if the screen is closed by then. The ten list rows and the
 * player's own row share one three-column layout, found again by child name whenever texts are
 * set. The close cross and the back key go through dismiss(), which reports to the client, while
 * close() just hides the screen.
 */
#include "platform/gameservices/LeaderboardScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/gameservices/ServicesScreenKeys.h"
#include "platform/gameservices/ServicesScreenKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine {

using namespace services_screens;

namespace {

constexpr float kWidth = 1000, kMinHeight = 760, kMaxHeight = 1060;
constexpr float kMargin = 30;
constexpr float kHeadsTop = 14, kHeadsHeight = 44;
constexpr float kListTop = 66, kListBottom = 130;
// Rows of 64 at a pitch of 70 leave a gap of 6 between them.
constexpr float kPitch = 70, kRowHeight = 64;
constexpr float kRankWidth = 130, kScoreWidth = 260, kPadding = 24;
constexpr float kRowText = 34;

// The three columns of a row (or of the heads above the rows), as Texts named "Rank", "Name", "Score".
void addColumns(GameObject& row, Color color, bool bold) {
    const Place rank{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kRankWidth, 0}};
    // The name fills what the two fixed columns leave. In a row 900 wide it is 900 - 390 = 510
    // wide and its centre is shifted by -65, so it runs from 130 to 640, where the score's 260
    // begin.
    const Place name{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {(kRankWidth - kScoreWidth) / 2, 0}, {-(kRankWidth + kScoreWidth), 0}};
    const Place score{{1, 0}, {1, 1}, {1, 0.5f}, {-kPadding, 0}, {kScoreWidth - kPadding, 0}};
    label(row, "Rank", rank, kRowText, TextAlign::Center, color).bold = bold;
    label(row, "Name", name, kRowText, TextAlign::Left, color).bold = bold;
    label(row, "Score", score, kRowText, TextAlign::Right, color).bold = bold;
}

GameObject& addRow(GameObject& parent, const std::string& name, const Place& place, Color color) {
    Image& face = box(parent, name, place, color);
    face.raycastTarget = false;
    addColumns(face.gameObject(), kInk, false);
    return face.gameObject();
}

void setTexts(GameObject& row, const std::string& rank, const std::string& name, const std::string& score) {
    // The children are looked up without a null check, so the row must have been through
    // addColumns() and the names must stay the same in both places.
    row.findChild("Rank")->getComponent<Text>()->text = rank;
    row.findChild("Name")->getComponent<Text>()->text = name;
    row.findChild("Score")->getComponent<Text>()->text = score;
}

void showEntry(GameObject& row, const LeaderboardEntry& entry, bool mine) {
    setTexts(row, std::to_string(entry.rank), entry.name, std::to_string(entry.score));
    // Rows are reused from page to page, so bold is set both ways; otherwise a row that was once
    // the player's would stay bold.
    for (const char* column : {"Rank", "Name", "Score"}) row.findChild(column)->getComponent<Text>()->bold = mine;
    row.setActive(true);
}

}  // namespace

void LeaderboardScreen::build() {
    const Screen s = screen("ServicesLeaderboard", kSortingOrder, kWidth, kMinHeight, kMaxHeight);
    title_.reset(&s.title);
    closeCross(s, "LeaderboardClose", [this] { dismiss(); });
    GameObject& heads = area(s.panel, "LeaderboardHeads", across(kHeadsTop, kHeadsHeight, kMargin));
    addColumns(heads, kMuted, true);
    setTexts(heads, phrase("servicesLeaderboardRank"), phrase("servicesLeaderboardPlayer"),
             phrase("servicesLeaderboardScore"));

    // Stretched over the panel, less 66 at the top for the heads and 130 at the bottom for the
    // player's own row. The centre moves up by (130 - 66) / 2 = 32 to make the two insets unequal.
    const Place listPlace{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kListBottom - kListTop) / 2}, {-2 * kMargin, -(kListTop + kListBottom)}};
    list_.reset(&list(s.panel, "LeaderboardList", listPlace));
    GameObject& rows = list_->content->gameObject();
    for (std::size_t i = 0; i < kRows; ++i)
        rows_[i].reset(&addRow(rows, "LeaderboardRow" + std::to_string(i), listRow(i, kPitch, kRowHeight),
                               i % 2 ? kRowAlternate : kRow));
    // Shares the list's place, because the message stands where the rows would be.
    message_.reset(&label(s.panel, "LeaderboardMessage", listPlace, 36));

    separator_.reset(
        &box(s.panel, "LeaderboardSeparator", acrossBottom(kListBottom - 22, 4, kMargin), kFrame).gameObject());
    me_.reset(&addRow(s.panel, "LeaderboardMe", acrossBottom(24, 76, kMargin), kHighlight));
    s.keys.onBack = [this] { dismiss(); };
    root_.reset(&s.root);
}

void LeaderboardScreen::open(const std::string& title, std::function<void()> onClose) {
    if (!root_) build();
    onClose_ = std::move(onClose);
    title_->text = title;
    // Empties the rows and the player's row, so that the previous board does not show behind the
    // loading text.
    showRows({});
    showMe({});
    setMessage(phrase("servicesLeaderboardLoading"), false);
    root_->setActive(true);
}

void LeaderboardScreen::show(const LeaderboardPage& page) {
    if (!isOpen()) return;
    showRows(page);
    showMe(page);
    setMessage(page.top.empty() ? phrase("servicesLeaderboardEmpty") : "", false);
}

void LeaderboardScreen::showRows(const LeaderboardPage& page) {
    // Entries past kRows are left out, and rows without an entry are hidden rather than destroyed.
    const std::size_t shown = std::min(page.top.size(), kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        if (i >= shown) {
            rows_[i]->setActive(false);
            continue;
        }
        // Display names are unique: the player's row is the one with their name.
        const bool mine = page.me && page.top[i].name == page.me->name;
        showEntry(*rows_[i], page.top[i], mine);
        rows_[i]->getComponent<Image>()->color = mine ? kHighlight : (i % 2 ? kRowAlternate : kRow);
    }
    // The scrolled content is as tall as the rows in use: 3 entries give 210, a full board 700.
    setListHeight(*list_, static_cast<float>(shown) * kPitch);
}

void LeaderboardScreen::showMe(const LeaderboardPage& page) {
    // The player's own row appears whenever the page has one, even if the same entry is
    // highlighted in the list above; without one, the separator goes too.
    separator_->setActive(page.me.has_value());
    if (page.me)
        showEntry(*me_, *page.me, true);
    else
        me_->setActive(false);
}

void LeaderboardScreen::showError(const std::string& text) {
    if (!isOpen()) return;
    showRows({});
    showMe({});
    setMessage(text, true);
}

void LeaderboardScreen::setMessage(const std::string& text, bool refusal) {
    message_->text = text;
    message_->color = refusal ? kRefusal : kMuted;
    message_->gameObject().setActive(!text.empty());
}

// The player closed it: the client hears of it after the screen is gone.
void LeaderboardScreen::dismiss() {
    // Copied first because close() clears onClose_.
    const std::function<void()> onClose = onClose_;
    close();
    if (onClose) onClose();
}

void LeaderboardScreen::close() {
    // Does not call onClose, so the client can call close() from its own handler without being
    // called back again.
    onClose_ = nullptr;
    if (root_) root_->setActive(false);
}

bool LeaderboardScreen::isOpen() const { return root_ && root_->activeSelf(); }

}  // namespace engine
