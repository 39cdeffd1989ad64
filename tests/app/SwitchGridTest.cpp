/*
 * Checks the board's switch grid through a shared fixture. It checks three things: each CLR button
 * unticks only its own column of tick boxes, playing and stopping never changes any tick, and
 * pressing one switch over and over picks its recordings in an order that a second board, built
 * with a freshly constructed SeededRandom, repeats exactly.
 */
#include "BoardFixture.h"

class SwitchGrid : public BoardFixture {};

TEST_F(SwitchGrid, EachClearButtonUnticksItsColumnOnly) {
    for (int col = 0; col < 3; ++col) {
        for (int k = 0; k < 30; ++k) {
            box(k)->setChecked(true);
        }
        box(29)->setChecked(false); // column 3 has no CLR; its state must survive too
        // The second press checks that pressing CLR on a column that is already clear changes
        // nothing else.
        for (int press = 0; press < 2; ++press) {
            button(QString("clearChk(%1)").arg(col))->click();
            for (int k = 0; k < 30; ++k) {
                // Columns hold nine switches each: for example, box 20 gives 20 / 9 = 2, so only
                // CLR 2 unticks it.
                const bool inColumn = k / 9 == col && k < 27;
                // Box 29 must stay unticked as set above, and every box outside the column must
                // stay ticked.
                EXPECT_EQ(box(k)->isChecked(), !inColumn && k != 29)
                    << "CLR " << col << " press " << press << " box " << k;
            }
        }
    }
}

TEST_F(SwitchGrid, TicksSurvivePlayback) {
    addRecording(3, "a.wav", 0.2, 0.1f);
    box(2)->setChecked(false);
    box(10)->setChecked(false);
    switchButton(2)->click(); // a switch plays whether its box is ticked or not
    EXPECT_EQ(buttons(), 'P');
    stop()->click();
    play()->click();
    switchButton(5)->click();
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(box(k)->isChecked(), k != 2 && k != 10) << k;
    }
}

TEST_F(SwitchGrid, PressingASwitchPlaysItsCategoryInARepeatableOrder) {
    library.touch("Switch_7/Drip.txt");
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        addRecording(7, name, 0.05, 0.1f);
    }
    auto sequence = [&](app::SoundBoard& board) {
        std::string names;
        auto* drip = board.findChild<QPushButton*>("cmdS(6)");
        auto* fileName = board.findChild<QLineEdit*>("WAVfileName");
        for (int i = 0; i < 12; ++i) {
            drip->click();
            // The recordings are named a to d, so the first letter of the file-name box shows
            // which one was picked.
            names += fileName->text().left(1).toStdString();
        }
        EXPECT_EQ(board.state().currentCategory, "Drip");
        return names;
    };
    const std::string first = sequence(*board);

    // A second program state, fresh from the same start.
    library::SeededRandom freshRandom;
    // The second board gets its own random source, started the same way, so equal sequences show
    // the order depends only on the seed.
    app::SoundBoard fresh(app::compactLayout(),
                          app::SoundBoard::Services{fileSystem, freshRandom, nullptr, &chooser});
    fresh.findChild<QLineEdit*>("brinetonesFolder")
        ->setText(QString::fromStdString(library.root()));
    EXPECT_EQ(sequence(fresh), first);
    // This rules out a sequence that repeats only because it picks the same recording every time.
    EXPECT_NE(first.find_first_not_of(first[0]), std::string::npos) << "it does vary: " << first;
}
