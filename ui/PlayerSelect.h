#pragma once
// "Выбор игроков": who plays each side and with which plug-in library, the
// six window colours, the pause between moves and whether the view toggles
// are remembered. It edits the controller's Settings and BoardBlock flags
// only on "Сохранить"; opening it reads the settings file again.
//
// Controls carry their names as object names ("RB11", "PE1", "ES", "S3",
// "P3", "SB", ...), so the frame of a swatch is found by name as the hover
// rule says, and tests reach the controls with findChild.
//
// Showing: FormShow runs once, as soon as the dialog is on screen, so that
// its error boxes stand over it. A test that drives the dialog through
// TMessenger::DialogHook without showing it calls FormShow() itself; a
// later show then does not run it again.

#include "ui/FormDialog.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

class QCheckBox;
class TLibraryQueries;
class TPlayerList;
class TPlayerListModel;
struct TLibraryInformation;
struct TSettingsChoice;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TColourTarget;
class TGameController;
class TMessenger;

class TSF : public TFormDialog {
    Q_OBJECT

public:
    // The hover frame colours, 0x00BBGGRR: red, blue, lime, yellow, fuchsia, aqua.
    static constexpr std::array<std::uint32_t, 6> HoverColours = {0x000000FF, 0x00FF0000, 0x0000FF00,
                                                                  0x0000FFFF, 0x00FF00FF, 0x00FFFF00};

    TSF(QWidget* parent, TGameController& game, TMessenger& messenger, TColourTarget& window);


    // The colour value a swatch holds (1..6), system colours as they are.
    std::uint32_t SwatchColour(int tag) const { return Swatches.at(tag - 1).Value; }
    std::uint32_t CurrentHoverColour() const { return HoverColour; }

    void SBClick();
    void CLBClick();

    // Questions to libraries whose answers have not come yet (they run off
    // the window thread; tests wait for them).
    int PendingQueries() const;
    const TPlayerListModel& PlayerListModel() const { return *Found; }

protected:
    // Fills the controls from the window and the settings file.
    void OnFormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The captions the information labels show before a library is read;
    // the value is appended to each.
    static constexpr std::array<const char*, 5> InformationCaptions = {
        "Сложность (максимально 10) - ", "Автор - ", "Дата выпуска - ", "Версия - ", "Билд - "};

    struct TSwatch {
        QWidget* Frame = nullptr;   // P1..P6, its colour is the frame
        QWidget* Square = nullptr;  // S1..S6
        std::uint32_t Value = 0;
    };
    struct TSide {
        QRadioButton* Human = nullptr;     // RB11 / RB21
        QRadioButton* Computer = nullptr;  // RB12 / RB22
        TPlayerList* List = nullptr;       // PL1 / PL2: the players found, the path chosen
        QLineEdit* Path = nullptr;         // PE1 / PE2: the list's text field
        QPushButton* Browse = nullptr;     // SL1 / SL2
        std::array<QLabel*, 5> Information{};  // L1..L5 / L6..L10
    };

    QWidget* BuildGeneralPage();
    QWidget* BuildPlayersPage();
    QGroupBox* BuildSide(int index, const QString& caption);

    void SetSwatch(int tag, std::uint32_t value);
    void NewHoverColour();
    void ResetSwatchFrames();
    void PaintFrame(QWidget* frame, std::uint32_t value);
    void S1MouseDown(int tag);
    void PaintSwatchFocus(QWidget& square);
    void S1MouseMove(int tag);
    void ESChange();
    void BrowseClick(int index);
    // Reads the library's self-description into the labels of player index
    // (0 = player 1), off the window thread. A failure, once it is known,
    // is reported and empties the field if it still shows path.
    void QueryLibraryInformation(const QString& path, int index);
    // The labels of player index; the field's title is the caller's.
    void ShowInformation(int index, const TLibraryInformation& information);
    // The list of players found: each file is described on a thread of its own.
    void FindPlayers();
    // The players' checks passed: the choice goes into the record and the file.
    void SaveChoice(const TSettingsChoice& choice);
    void SetHuman(int index, bool human);
    bool IsComputer(int index) const;

    TGameController& Game;
    TMessenger& Messenger;
    TColourTarget& Window;

    QTabWidget* Pages = nullptr;
    QGroupBox* GB3 = nullptr;
    QLineEdit* ES = nullptr;
    QCheckBox* CB1 = nullptr;
    std::array<TSwatch, 6> Swatches;
    std::array<TSide, 2> Sides;  // [0] player 1, [1] player 2

    TLibraryQueries* Queries = nullptr;
    TPlayerListModel* Found = nullptr;
    // The last query of each side: an answer to an older one is not shown.
    std::array<int, 2> Asked{};
    bool Saving = false;  // the save's checks are running
    bool Closed = false;

    std::uint32_t HoverColour = 0;
    QWidget* HoveredFrame = nullptr;
    std::minstd_rand Random;
};
