#pragma once

// The pictures built into the program (Qt resources of the dorvalex_resources
// library), and the sound files that the program looks for in its "sons" folder.
namespace DorvalexArt {

// 240 x 160: 6 x 4 cells of 40 pixels; rows: white pieces (pawn, knight, bishop,
// rook, queen, king), their masks, black pieces, their masks. In a mask, pure
// white is transparent and black opaque.
inline constexpr char PieceSet[] = ":/pieces/SETORMEAU40.png";
// The same pieces four times larger, for dense screens: 960 x 320, 6 x 2 cells of
// 160 pixels, white pieces above black ones, transparent (alpha) around them.
inline constexpr char PieceSetDetail[] = ":/pieces/SETORMEAU40@4x.png";

// 160 x 160 wood, seamless: light squares, dark squares, the board's frame.
inline constexpr char LightSquares[] = ":/textures/light.png";
inline constexpr char DarkSquares[] = ":/textures/dark.png";
inline constexpr char BoardFrame[] = ":/textures/border.png";

// Application icon, 256 x 256; smaller sizes drawn for their size are listed in
// IconSizes, at ":/images/dorvalex-<size>.png".
inline constexpr char Icon[] = ":/images/dorvalex.png";
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128};

// About box and splash picture, 680 x 444 (the About box's client area). Its
// lower left, around (16, 240)..(340, 310), is calm and light for dark text.
inline constexpr char Splash[] = ":/images/splash.png";

// Sound files by kind: 0 capture, 1 check, 2 illegal move, 3 move, 4 mate,
// 5 new game, 6 draw (stalemate, material, repetition), 7 promotion.
inline constexpr int SoundCount = 8;
// The file name of a sound kind, or nullptr for a kind outside 0..7.
const char* soundFileName(int kind);

} // namespace DorvalexArt
