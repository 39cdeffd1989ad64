/*
 * Tests the file-name rules and path helpers. A name's kind depends only on the piece between its
 * first and second dot, compared without regard to case, and a name with no dot at all is kept
 * apart as NoDot. A caption is the text before the first dot. A library root is prefixed verbatim
 * to Switch_N with no separator added, and backslashes become slashes in native paths.
 */
#include "library/FileKind.h"
#include "library/LibraryPath.h"

#include <gtest/gtest.h>

using library::FileKind;

// Piece 1 decides the kind. So "clip.WAV.bak" is a recording but "clip.old.wav" is not, an empty
// piece ("trailing.") is Other, and an empty piece 0 (".wav") does not matter.
TEST(FileKind, OnlyThePieceAfterTheFirstDotCounts) {
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"clip.wav", FileKind::Recording},
        {"clip.WAV.bak", FileKind::Recording},
        {"clip.Wav", FileKind::Recording},
        {"clip.old.wav", FileKind::Other},
        {"Group A.txt", FileKind::Label},
        {"a.Txt", FileKind::Label},
        {"a.TXT", FileKind::Label},
        {"Group.A.txt", FileKind::Other},
        {".wav", FileKind::Recording},
        {"trailing.", FileKind::Other},
        {"clip.wave", FileKind::Other},
        {"README", FileKind::NoDot},
        {"", FileKind::NoDot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library::fileKind(c.name), c.kind) << c.name;
    }
}

TEST(FileKind, CaptionIsTheTextBeforeTheFirstDot) {
    EXPECT_EQ(library::firstPiece("Group A.txt"), "Group A");
    EXPECT_EQ(library::firstPiece("Group.A.txt"), "Group");
    // A name that starts with a dot yields an empty caption, not the extension.
    EXPECT_EQ(library::firstPiece(".txt"), "");
}

TEST(LibraryPath, RootIsAVerbatimPrefix) {
    EXPECT_EQ(library::categoryFolder("C:\\Brinetones\\", 7), "C:\\Brinetones\\Switch_7");
    // A root without a trailing separator is glued straight onto the folder name.
    EXPECT_EQ(library::categoryFolder("C:\\Brinetones", 12), "C:\\BrinetonesSwitch_12");
    EXPECT_EQ(library::categoryFolder("/home/me/sounds/", 30), "/home/me/sounds/Switch_30");
    EXPECT_EQ(library::toNativePath("C:\\Brinetones\\Switch_1\\a.wav"),
              "C:/Brinetones/Switch_1/a.wav");
    EXPECT_EQ(library::bareFileName("C:\\Brinetones\\Switch_1\\a b.wav"), "a b.wav");
    EXPECT_EQ(library::bareFileName("/x/y/z.wav"), "z.wav");
    EXPECT_EQ(library::bareFileName("plain.wav"), "plain.wav");
}
