#pragma once

#include <string_view>

namespace library {

// What a file is, judged by its name alone. The name is split at every "."; the piece between
// the first and second dot (piece 1) decides, case-insensitively, so clip.wav and clip.WAV.bak
// are recordings while clip.old.wav is not. The contents are never read.
enum class FileKind {
    Label,     // piece 1 is "TXT": piece 0 is the category's caption
    Recording, // piece 1 is "WAV"
    Other,     // any other piece 1
    NoDot,     // the name has no "." and so no piece 1
};

FileKind fileKind(std::string_view name);

// Piece 0: the text before the first "." (the whole name when there is none).
std::string_view firstPiece(std::string_view name);

} // namespace library
