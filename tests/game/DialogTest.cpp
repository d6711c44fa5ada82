// Dialogs: show and close with and without animations, the half-second end of close, the
// single instance per class, focus on press, and the win/lose dialog leading to the end screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/UiTestObjects.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/GameInterfaceManager.h"
#include "support/Harness.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/dialogs/DialogCartes.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"

using engine::GameObject;
using engine::Vec2;

namespace {

struct DialogTest : ::testing::Test {
    // The options must be complete when the harness is constructed, so a lambda fills them and is
    // called on the spot. The harness is declared before the canvas because members are built in
    // that order and the canvas needs a running engine.
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};
    GameObject& canvas = test::makeCanvas();

    // A dialog object with an image (so presses land on it) and its hidden panel, animated by the
    // dialog states when `animated`.
    template <class D>
    D& makeDialog(const std::string& name, eShowAnimation show, eCloseAnimation close, bool animated = true,
                  Vec2 center = {960, 540}) {
        // The panel is centred at {300, 200} in a 600 by 400 dialog, so it covers it exactly and a
        // tap on the panel is also a tap within the dialog. The animator is added in any case; the
        // `animated` flag alone tells the dialog whether to use it.
        GameObject& object = test::makeImage(canvas, name, center, {600, 400}).gameObject();
        GameObject& box = test::makeImage(object, name + "Box", {300, 200}, {600, 400}).gameObject();
        addDialogAnimations(box.addComponent<engine::Animator>());
        box.setActive(false);
        D& dialog = object.addComponent<D>();
        // These fields are set before the frame below, because the start hook that runs in it
        // already needs the panel to find its animator.
        dialog.DialogBox = &box;
        dialog.ShowAnimation = show;
        dialog.CloseAnimation = close;
        dialog.animationController = animated;
        h.frame();  // the start hook fetches the panel's animator
        return dialog;
    }

    static bool boxActive(const Dialog& d) { return d.DialogBox && d.DialogBox->activeSelf(); }
};

// Runs `check` on one dialog of each battle class, so a rule of the template holds for all.
template <class Fn>
void forEachTemplateDialog(DialogTest& t, eShowAnimation show, eCloseAnimation close, Fn&& check) {
    // Each dialog is created and checked before the next one is made. The classes differ, so none
    // replaces another, and the class name is passed along to label failures.
    check(t.makeDialog<DialogPostion>("Postion", show, close), "DialogPostion");
    check(t.makeDialog<DialogRecup>("Recup", show, close), "DialogRecup");
    check(t.makeDialog<DialogIAplacing>("IAplacing", show, close), "DialogIAplacing");
    check(t.makeDialog<DialogQuitGame>("QuitGame", show, close), "DialogQuitGame");
}

TEST_F(DialogTest, AnimatedCloseHidesThePanelHalfASecondLaterUnlessShownAgain) {
    forEachTemplateDialog(*this, eShowAnimation::Grow, eCloseAnimation::FadeOut, [&](Dialog& d, const char* cls) {
        SCOPED_TRACE(cls);
        d.Show();
        EXPECT_TRUE(d.isVisible());
        h.seconds(0.5);
        d.Close();
        // Visibility and the panel part ways here: the dialog stops counting as visible at the
        // call, while its panel stays active for the half second of the animation. The wait of 0.6
        // s lands just after that.
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(boxActive(d)) << "the close animation plays on the active panel";
        h.seconds(0.6);
        EXPECT_FALSE(boxActive(d));

        d.Show();
        h.seconds(0.5);
        d.Close();
        h.seconds(0.3);
        d.Show();  // within the half second: the pending end of close must leave it open
        // Counted from the second close, the dialog is shown again at 0.3 s, its pending end falls
        // at 0.5 s and the check at 1.3 s. An end that was not called off would have hidden the
        // panel by then.
        h.seconds(1.0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(boxActive(d));
    });
}

TEST_F(DialogTest, CloseWithoutAnimationHidesAtOnce) {
    forEachTemplateDialog(*this, eShowAnimation::None, eCloseAnimation::None, [&](Dialog& d, const char* cls) {
        SCOPED_TRACE(cls);
        d.Show();
        EXPECT_TRUE(boxActive(d));
        d.Close();
        EXPECT_FALSE(boxActive(d));
        EXPECT_FALSE(d.isVisible());
    });
}

TEST_F(DialogTest, WithoutAnimationControllerNothingAnimatesAndThePanelStillComesAndGoes) {
    auto& d = makeDialog<DialogPostion>("Postion", eShowAnimation::FadeIn, eCloseAnimation::Shrink, false);
    d.Show();
    EXPECT_TRUE(boxActive(d));
    // An empty state name means that no animation was started, although show and close kinds were
    // given. The flag wins over the kinds.
    EXPECT_TRUE(d.DialogBox->getComponent<engine::Animator>()->currentState().empty());
    d.Close();
    h.seconds(0.6);
    EXPECT_FALSE(boxActive(d));
}

struct LookCase {
    eShowAnimation show;
    eCloseAnimation close;
};

// A close state leaves the panel faded or shrunk; the next show, of whatever kind, must open it
// at full alpha and size.
TEST_F(DialogTest, ReopenedPanelIsFullyVisibleWhateverTheShowKind) {
    // The pairs mix kinds so that the opening cannot be relied on to undo the closing. With None
    // after FadeOut, for instance, no show animation runs at all, so Show itself has to bring the
    // alpha back to 1.
    const LookCase cases[] = {{eShowAnimation::None, eCloseAnimation::FadeOut},
                              {eShowAnimation::Grow, eCloseAnimation::FadeOut},
                              {eShowAnimation::FadeInDrop, eCloseAnimation::Shrink},
                              {eShowAnimation::FadeIn, eCloseAnimation::Shrink}};
    for (const LookCase& c : cases) {
        SCOPED_TRACE(std::string(animationStateName(c.show)) + "/" + animationStateName(c.close));
        auto& d = makeDialog<DialogRecup>("Recup", c.show, c.close);
        d.Show();
        h.seconds(0.5);
        d.Close();
        h.seconds(0.6);
        d.Show();
        h.seconds(0.5);
        // Alpha and scale are both checked for each pair, since one close kind disturbs the first
        // and the other the second.
        EXPECT_FLOAT_EQ(engine::CanvasGroup::combinedAlpha(*d.DialogBox), 1.0f);
        EXPECT_FLOAT_EQ(d.DialogBox->transform().localScale().x, 1.0f);
        // Removed at once, so the next case starts with a fresh dialog and its own panel, without
        // a leftover under the same name.
        engine::destroyImmediate(d.gameObject());
    }
}

TEST_F(DialogTest, NewDialogOfAClassReplacesTheOlderOneOnly) {
    auto& firstPostion = makeDialog<DialogPostion>("Postion1", eShowAnimation::None, eCloseAnimation::None);
    auto& recup = makeDialog<DialogRecup>("Recup", eShowAnimation::None, eCloseAnimation::None);
    auto& winLose = makeDialog<DialogWinLose>("WinLose", eShowAnimation::None, eCloseAnimation::None);
    GameObject& retourObject = engine::createGameObject("Retour");
    retourObject.addComponent<DialogRetour>();
    // A Ref turns empty when its object is destroyed, which makes the replacement visible. The
    // plain reference firstPostion does not, and must not be used once the second dialog exists.
    engine::Ref<GameObject> firstObject = &firstPostion.gameObject();

    auto& secondPostion = makeDialog<DialogPostion>("Postion2", eShowAnimation::None, eCloseAnimation::None);
    EXPECT_FALSE(firstObject) << "the older dialog's object is destroyed when the newer one is created";
    EXPECT_EQ(DialogPostion::Instance.get(), &secondPostion);
    // The other classes keep their instances, because each class has its own Instance and a new
    // dialog looks at that one alone.
    EXPECT_EQ(DialogRecup::Instance.get(), &recup);
    EXPECT_EQ(DialogWinLose::Instance.get(), &winLose);
    EXPECT_TRUE(DialogRetour::Instance);

    engine::Ref<GameObject> oldRetour = &retourObject;
    auto& newRetour = engine::createGameObject("Retour2").addComponent<DialogRetour>();
    EXPECT_FALSE(oldRetour);
    EXPECT_EQ(DialogRetour::Instance.get(), &newRetour);
}

// The panel here is a bare object without an animator, so Show must work on one that cannot
// animate.
TEST_F(DialogTest, RetourOnlyActivatesItsPanel) {
    GameObject& object = engine::createGameObject("Retour");
    GameObject& box = engine::createGameObject("RetourBox", &object);
    box.setActive(false);
    auto& retour = object.addComponent<DialogRetour>();
    retour.DialogBox = &box;
    retour.Show();
    EXPECT_TRUE(box.activeSelf());
}

// The base dialog on a home screen: it blocks the home input while open, comes to the front on
// press until an animated close, and gives the screen back once closed.
struct BaseDialogTest : DialogTest {
    // The home rectangle fills the 1920 by 1080 canvas and is created before any dialog, so
    // dialogs made later lie in front of it. Its group is the input that an open dialog switches
    // off.
    GameObject& home = test::makeRect(canvas, "Home", {960, 540}, {1920, 1080});
    engine::CanvasGroup& homeGroup = home.addComponent<engine::CanvasGroup>();
    int homeClicks = 0;
    BaseDialogTest() {
        home.addComponent<HomeManager>().inputGroup = &homeGroup;
        // The button stands outside a centred dialog, which covers x 660 to 1260 and y 340 to 740.
        // A tap on it therefore tests whether the home input is free, not whether the panel is in
        // the way.
        test::makeButton(home, "HomeButton", {1700, 900}, {100, 100}, homeClicks);
    }
    static int index(const GameObject& o) { return o.siblingIndex(); }
};

TEST_F(BaseDialogTest, PressBringsToFrontUntilAnAnimatedCloseThenNeverAgain) {
    auto& d = makeDialog<Dialog>("Quit", eShowAnimation::FadeIn, eCloseAnimation::FadeOut, true, {400, 300});
    // Created after the dialog, so it starts in front of it. The two do not overlap: the dialog
    // spans x 100 to 700 and this image 1250 to 1550, so the tap reaches the dialog whatever the
    // order.
    GameObject& other = test::makeImage(canvas, "Other", {1400, 300}, {300, 300}).gameObject();
    d.Show();
    h.seconds(0.5);
    h.tap("QuitBox");
    EXPECT_GT(index(d.gameObject()), index(other));

    // Puts the other image in front again. Otherwise the dialog would still be last from the first
    // press and the second press could not show whether it moves anything.
    other.setAsLastSibling();
    d.Close();
    EXPECT_TRUE(d.closing);
    h.seconds(0.5);
    d.Show();
    h.seconds(0.5);
    h.tap("QuitBox");
    // Show does not reset the flag set by the animated close, and while it is set a press leaves
    // the order alone. Clearing it in Show would change what this test records.
    EXPECT_TRUE(d.closing);
    EXPECT_LT(index(d.gameObject()), index(other));
}

TEST_F(BaseDialogTest, FocusOnClickOffKeepsTheOrder) {
    auto& d = makeDialog<Dialog>("Quit", eShowAnimation::None, eCloseAnimation::None, false, {400, 300});
    d.FocusOnClick = false;
    GameObject& other = test::makeImage(canvas, "Other", {1400, 300}, {300, 300}).gameObject();
    d.Show();
    h.tap("QuitBox");
    EXPECT_LT(index(d.gameObject()), index(other));
}

TEST_F(BaseDialogTest, BlocksHomeInputWhileOpenAndFreesTheScreenAfterAnAnimatedClose) {
    auto& d = makeDialog<Dialog>("Quit", eShowAnimation::FadeIn, eCloseAnimation::FadeOut);
    d.Show();
    EXPECT_FALSE(homeGroup.blocksRaycasts);
    h.seconds(0.5);
    d.Close();
    // The home input comes back with the call to Close, before the animation has ended; the panel
    // itself goes later.
    EXPECT_TRUE(homeGroup.blocksRaycasts);
    h.seconds(0.5);
    EXPECT_FALSE(boxActive(d)) << "a faded-out panel would swallow every tap in its rectangle";
    h.tap("HomeButton");
    EXPECT_EQ(homeClicks, 1);
}

TEST_F(BaseDialogTest, ShowsAgainAfterACloseWithoutAnimation) {
    auto& d = makeDialog<Dialog>("Quit", eShowAnimation::None, eCloseAnimation::None);
    d.Show();
    d.Close();
    // This dialog turns off its whole object here and not just the panel. Show must therefore
    // activate the object again, which is why the last check asks for the panel's state in the
    // hierarchy and not for its own flag.
    EXPECT_FALSE(d.gameObject().activeSelf());
    d.Show();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.DialogBox->activeInHierarchy());
}

TEST_F(DialogTest, ClosingWinLoseGoesOnToTheEndScreen) {
    auto& d = makeDialog<DialogWinLose>("WinLose", eShowAnimation::Grow, eCloseAnimation::Shrink);
    d.Show();
    h.seconds(0.5);
    // The interface is created after the dialog has been shown, so the dialog cannot have found it
    // at its start and must look for it when it closes.
    auto& gim = engine::createGameObject("Interface").addComponent<GameInterfaceManager>();
    d.Close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(gim.endGameShown());
}

// The card list counts as visible until its close ends, and that end hides it even when it was
// shown again meanwhile. The back key of the battle interface closes it.
TEST_F(DialogTest, CardListHidesAtTheEndOfItsCloseWhateverHappenedMeanwhile) {
    auto& d = makeDialog<DialogCartes>("Cartes", eShowAnimation::FadeIn, eCloseAnimation::FadeOut);
    // Opened through the battle interface, because the back key pressed below goes to that
    // interface, which then closes the list.
    engine::createGameObject("Interface").addComponent<GameInterfaceManager>().showCardsList();
    EXPECT_TRUE(d.isVisible());
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(d.isVisible()) << "still counted visible while it closes";
    // The opposite of the template dialogs above: showing the list again does not call off the
    // pending end. The check at 0.6 s finds it hidden, so a caller that wants it open must wait
    // for the close to finish.
    d.Show();
    h.seconds(0.6);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(boxActive(d));
}

TEST_F(DialogTest, WinLoseClosesWithoutABattleInterface) {
    // No interface object exists in this test, so Close has to cope with finding none and still
    // hide the panel.
    auto& d = makeDialog<DialogWinLose>("WinLose", eShowAnimation::None, eCloseAnimation::None);
    d.Show();
    d.Close();
    EXPECT_FALSE(boxActive(d));
}

}  // namespace
