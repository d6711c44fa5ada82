#pragma once
// The computer opponent, player two of "SoloGame": chooses the cell of each of its shots
// (at random, by searching around its hits, or by finishing a unit it has found) and, in a
// battle with cards, the cards it plays. It reasons on the indexes of player one's board:
// (row - 1) * 9 + (column - 1).
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Task.h"

class kwUnits;
class plateau;

class IaPlayer : public engine::Component {
public:
    static inline engine::InstanceSlot<IaPlayer> Instance;

    int IaLevel = 0;
    engine::Ref<engine::GameObject> gear;
    int nbrCases = 9;
    std::string lastShot;
    std::array<std::string, 2> last2Shots;
    bool cannonUnit = false;
    bool tankUnit = false;
    bool vblUnit = false;
    bool vtbUnit = false;
    bool rlUnit = false;
    bool truckUnit = false;
    int lastShotHitInt = 0;
    engine::Ref<kwUnits> unitHit;
    engine::OrderedMap<kwUnits*, engine::Ref<kwUnits>> IaLastHitList;
    int lastSuccessHitInt = -1;
    bool lastUnitWasCannon = false;
    int lastSuccessHitPassCount = 0;
    std::vector<int> uniteToucheeEnCours;
    std::vector<int> usedTiles;
    std::vector<int> IaDeck1, IaDeck2, IaDeck3, IaDeck4;
    std::vector<int> IaDeck;
    int caseApres = 0, caseAvant = 0, caseEnBas = 0, caseEnHau = 0;
    int cas2Apres = 0, cas2Avant = 0, case2nBas = 0, case2nHau = 0;

    static constexpr int kEasy = 0;
    static constexpr int kHard = 2;

    void awake() override;
    void start() override;

    void playTurn();
    void resetDestroyedUnits(kwUnits& data);
    int checkForAIUnitsLeft() const;

    // Target choice. Each operation that gives a cell name records its index in usedTiles.
    std::string returnsRandomCase();
    std::string searchForTile();
    int oneTile() const;
    int memeLigne() const;
    int memeColonne() const;
    bool testHorizontal() const;
    bool testTroisSurMemeLigne() const;
    bool testTroisSurMemeColonne() const;
    std::string HardIA();

    // Card play. IaPlayCard gives the card selected, -1 with an empty deck.
    int IaPlayCard();
    std::string getCaseForCard();

private:
    bool finishingUnit_ = false;  // HardIA is running: its fallback search must not call it again

    static plateau* board();
    void chooseDeck();
    engine::Task firstShot();
    engine::Task nextShot();
    std::string normalChoice(int a);
    std::string cardOrRandom(int a);
    void fireAt(const std::string& cellName);

    int boardCells() const { return nbrCases * nbrCases; }
    std::string cellName(int index) const;
    int indexOf(const std::string& name) const;  // -1 for a name not on player one's board
    std::string record(int index);
    bool isUsed(int index) const;
    bool qualifies(int index, bool withinBounds) const;
    int drawUnused(const std::function<int()>& draw) const;
    int fallbackIndex() const;
    void appendFreeLines(std::vector<int>& out, int length) const;
    void setNeighbours(int h);
    int freeRight() const;
    int freeLeft() const;
    int freeBelow() const;
    int freeAbove() const;
    static int firstFound(std::initializer_list<int> indexes);
    std::vector<std::string> cellsToFinish(const kwUnits& unit) const;
    std::string cannonPreference(const kwUnits& cannon) const;
    bool isFreeCell(const std::string& name) const;
    bool cellOpen(int row, int col) const;
    std::string strikeRow(int card, int row) const;
};
