/*
 * Classifies a file name by the piece after its first dot and extracts the piece before it. Both
 * work on string_view slices of the caller's name, so firstPiece's result lives only as long as
 * that name.
 */
#include "library/FileKind.h"

namespace library {
namespace {

// Upper-cases only the ASCII letters a to z and matches every other byte exactly; upper must
// already be upper case, so "wav" against "WAV" is true.
bool equalsUpper(std::string_view piece, std::string_view upper) {
    if (piece.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
        char c = piece[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != upper[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

FileKind fileKind(std::string_view name) {
    const auto firstDot = name.find('.');
    if (firstDot == std::string_view::npos) {
        return FileKind::NoDot;
    }
    std::string_view piece1 = name.substr(firstDot + 1);
    piece1 = piece1.substr(0, piece1.find('.'));
    if (equalsUpper(piece1, "TXT")) {
        return FileKind::Label;
    }
    if (equalsUpper(piece1, "WAV")) {
        return FileKind::Recording;
    }
    return FileKind::Other;
}

std::string_view firstPiece(std::string_view name) {
    return name.substr(0, name.find('.'));
}

} // namespace library
