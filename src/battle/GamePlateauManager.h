#pragma once
// Base of the battle managers: both boards and their cell registries, both sides' units, the
// game state and the turn, the shot counters, the camera moving between the boards, and the
// state of card play. Subclasses resolve attacks and decide the end of the match.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/ShotResolver.h"
#include "battle/defResponseData.h"
#include "platform/core/Component.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Task.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class kwCase;
class kwUnits;
class CameraShake;
class cartesManager;
struct LayoutBoard;
struct LayoutPlacement;

struct GameObjectPtrHash {
    std::size_t operator()(const engine::GameObject* p) const { return std::hash<const void*>()(p); }
};

class GamePlateauManager : public engine::Component {
public:
    bool isHostLocalPlayer = false;
    bool onlineGaming = false;
    bool localMulti = false;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<CameraShake> cameraShake;
    bool cardAutoPlayin = false;
    gameStateEnum gameState = gameStateEnum::Position;
    playerTurnEnum playerTurn = playerTurnEnum::playerOne;
    oppoPlayerTypeEnum oppoPlayerType = oppoPlayerTypeEnum::human;
    int nombreDeCoups = 0;
    int nombreDeCoupsJoues = 0;
    bool lastShotIsHit = false;
    bool lastShotIsDestroyed = false;
    int nbrDestroyedUnit = 0;
    int totalP1UnitsLeft = 6;
    int totalP2UnitsLeft = 6;
    engine::Ref<engine::Text> gameStateText;
    engine::Ref<engine::Image> gameStateBg;
    engine::Ref<engine::GameObject> player1Img, player2Img;
    std::vector<engine::Sprite> rankList;
    std::string oppNickName;
    engine::Ref<engine::GameObject> yourTurn;
    std::array<engine::Template, 2> BoardTileTemplates;
    engine::Ref<engine::GameObject> Conteneur1, Conteneur2;
    bool playWithCards = false;
    engine::Ref<cartesManager> cartesManager_;
    engine::Ref<engine::GameObject> btCarteJ1;
    engine::Ref<engine::Image> btCarteJ1Image;
    engine::Sprite btCarteStaticImage;
    engine::Ref<engine::GameObject> btCarteJ2;
    engine::Ref<engine::Image> btCarteJ2Image;
    engine::Ref<engine::Text> cardsLeftText;
    int currentCardsLeft = 0;
    std::optional<int> currentCardsUsed;
    int playedCardId = 0;
    engine::Ref<engine::GameObject> limitBoundaries_j1, limitBoundaries_j2;
    int nbrCases = 9;
    int tileChoice = 2;
    float YstartPosH = 4.5f;
    float step = 0.5f;
    engine::Ref<engine::GameObject> depart_j1, depart_j2;
    std::vector<engine::Ref<engine::GameObject>> gameUnitsList;
    std::vector<engine::Ref<engine::GameObject>> AiGameUnitsList;
    engine::Ref<engine::GameObject> radar, uneCase, deuxCases1, deuxCases2, troisCases1, troisCases2, cinqCases;
    engine::Ref<engine::GameObject> radarJ1, uneCaseJ1, deuxCases1J1, deuxCases2J1, troisCases1J1, troisCases2J1,
        cinqCasesJ1;
    std::string dicoUnits, dicoCells, dicoOrientation;
    std::vector<std::string> plateauTiles;
    std::unordered_map<std::string, int> plateauTilesKeys;
    engine::OrderedMap<std::string, engine::Ref<kwCase>> cellsListJ1;
    engine::OrderedMap<std::string, engine::Ref<kwCase>> cellsListJ2;
    // The parking slots (cells with standCase set, off the boards), registered by their own start
    // hook, so that the home cells of the units resolve like board cells.
    engine::OrderedMap<std::string, engine::Ref<kwCase>> parkingCells;
    engine::OrderedMap<std::string, std::string> UnitsInCell;
    engine::OrderedMap<std::string, bool> UnitsOrientation;
    engine::Ref<engine::GameObject> boutonSave, boutonRecup, boutonStart, boutonRetour;
    engine::Ref<engine::GameObject> layoutSaved;  // the short confirmation of a written save
    engine::Ref<engine::GameObject> isTile;
    std::string CaseAttaquee;
    bool CaseUnitHit = false;
    engine::Template obus, explosion_land, BigExplosion_land, explosion_smoke, smokeHit, target;
    engine::OrderedMap<engine::GameObject*, engine::Ref<engine::GameObject>, GameObjectPtrHash> targetHit;
    engine::Sprite caseBlastMark, caseBlastMarkHit;
    std::string AttackReceivedTile;
    bool treatingAttack = false;
    bool peutJouerCarte = false;
    float smoothTime = 0.08f;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 targetPosition{0, 0, -10};
    bool camPositionMoved = false;
    bool camMoving = false;
    int movingCamIncremt = 0;
    // State of the card being played.
    std::vector<std::string> caseStr;
    std::vector<int> randUnitSelect;
    engine::Vec2 playedCardPos{0, 0};
    engine::Ref<engine::GameObject> playedCardGO;
    std::vector<engine::Ref<engine::GameObject>> cardTile;  // the card's targets; null once struck
    bool shellFire = false;
    int P1oppoDefenseCard = 0;
    int P2oppoDefenseCard = 0;
    engine::Ref<engine::GameObject> card3, card5, card6, card7, card8, card9, card12, card13;
    engine::Sprite uncoveredTile, uncoveredTileHit;
    std::array<int, 3> netPrebakedRand{0, 0, 0};

    // Operations the subclasses give a body.
    virtual void oppHasLeft() {}
    virtual void actionToCall() {}
    virtual void AttackCase(engine::GameObject& tile) { (void)tile; }
    virtual void internAttackCase(engine::GameObject& tile) { (void)tile; }
    virtual void checkUnitState() {}

    // Every change of gameState goes through here, so that a log at debug level tells the story.
    void setState(gameStateEnum next);

    // Boards, turns and camera.
    void Plateaux(engine::GameObject& Conteneur);
    engine::Task changeTurn();
    void openYourTurnDialog();
    void closeYourTurnDialog();
    void moveCam();
    void moveCamera();
    engine::Task stopCam();
    void stopHomeMusic();
    void UpdateUnitsInCell(const std::string& CellName, const std::string& UnitName, bool isLeftOriented);

    // Units.
    void enableColliders();
    void deactivateAIUnits();
    // The name of the cross under a status icon, after the icon's own name, shown with its red.
    static constexpr const char* kDestroyedMarkSuffix = "Destroyed";
    engine::Task showDestroyedUnit(engine::Ref<engine::GameObject> Unit);

    // Placement and saved layouts.
    void savePositions();
    void recupPos();
    bool setTilesWithRealUnitInfo();
    void checkIfTileOccupied();

    // Shot bookkeeping and effects.
    void showTarget(engine::GameObject& tile);
    void ReleaseTile(engine::GameObject& tile);
    void ReleaseInofenssiveCardTile();
    void exploseAndBlastMark();
    void BigExplosion(engine::GameObject& tile);

    // Card selection and counting.
    void playCardJ1(int cardId);
    void playCardJ2(int cardId);
    void afficheCarteJ1(int cardId);
    void afficheCarteJ2(int cardId);
    int getCardsLeft();
    void RemoveCard(int cardId);
    void boutonsCarteCtrl(bool activer);
    void disableInGameCard(int cardId);

    // Card play: the dispatch, the effects and the defences.
    void playedCardById(engine::GameObject& tile, int pCardId);
    void playCard1(engine::GameObject& tile);
    void playCardDefense(engine::GameObject& tile, int cId);
    void playCard3(engine::GameObject& tile);
    void playCard68(engine::GameObject& tile, int cId);
    void playCard5713(engine::GameObject& tile, int cId);
    void playCard911(int cId);
    void playCard1215(engine::GameObject& tile, int cId);
    std::vector<defResponseData> reponseDefense(int oppoDefCard, engine::GameObject& tile, int savedPlayedCardId,
                                                int randET);
    void cardAttackCase(engine::GameObject& tile, bool lastCard);
    void uncoverUnitsInTiles();
    engine::Task uncoverUnits(int tours);
    void launchAirStrike();
    void dropBomb();
    void ASshot(engine::GameObject& newTile, bool lastCard);
    std::array<int, 3> preBakedRandom();
    int activeDefenseCard = -1;  // the defence armed against the side in turn; -1 for none

    // A shell from the side in turn's launch point toward isTile; its landing releases the cell.
    void launchShell(engine::GameObject& tile);
    // A resolved hit on a unit told to the side's bookkeeping (counters, the computer, the end).
    virtual void hitUnit(const ShotOutcome& shot, kwUnits* unit) { (void)shot, (void)unit; }

    // Looks a cell up on either board or among the parking slots by name; null when no such cell.
    kwCase* findCell(const std::string& name) const;
    // The unit of either side by object name, among the units still in play; null when absent.
    kwUnits* findUnit(const std::string& name) const;
    // Frees every board cell held by the named unit.
    void releaseCellsOf(const std::string& unitName);

    // The rules of a shot on the boards as they stand, with the shots of this turn.
    ShotResolver shotResolver() const;
    // A cell's index on its board, -1 for a cell of no board (a parking slot).
    int cellIndex(const kwCase& cell) const;
    static playerTurnEnum boardOwner(const kwCase& cell);
    // Writes a resolved shot back to the scene: the cell fired at, the shots counted and the hit
    // unit's damage. Gives the hit unit, null for a miss or an occupant that is no unit.
    kwUnits* applyShot(const ShotResolver& rules, const ShotOutcome& shot, kwCase& cell);

protected:
    // Binds the operations called by name; subclasses call it from their own.
    void awake() override;
    bool checkUnitPosition();

private:
    engine::Task blinkSaveButton();
    engine::Task confirmSaved();
    engine::Task restoreLayout();
    engine::Task restoredUnitSettles(engine::Ref<kwUnits> unit, int k, int total);
    // Player one's units and board, onto which a saved layout is read.
    LayoutBoard layoutBoard() const;
    void restoreUnit(kwUnits& unit, const LayoutPlacement& placement);
    BoardState boardState(playerTurnEnum owner) const;
    void releaseAttack();
    // Card play helpers.
    std::vector<engine::Ref<engine::GameObject>>& enemyUnits();
    const engine::OrderedMap<std::string, engine::Ref<kwCase>>& enemyCells() const;
    const engine::OrderedMap<std::string, engine::Ref<kwCase>>& defenderCells() const;
    std::vector<int> untouchedOrStanding();
    std::array<int, 3> cardRandom();
    engine::GameObject* enemyCell(const std::string& name) const;
    void setTargets(const std::vector<std::string>& names);
    void launchFlyer(const engine::Ref<engine::GameObject>& flyer, engine::Vec3 at);
    void strikeCell(engine::GameObject& tile, kwCase& cell);
    void endCardEffect();
    engine::Ref<engine::GameObject> statusIcon(const std::string& unitName) const;
    engine::Coroutine blink_;
    engine::Coroutine confirm_;
    engine::Coroutine restore_;
};
