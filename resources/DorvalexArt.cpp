/*
 * Turns a sound kind into a file name by indexing a fixed table whose order must match the kind
 * numbers.
 */
#include "DorvalexArt.h"

namespace DorvalexArt {

const char* soundFileName(int kind)
{
    static const char* const Names[SoundCount] = {
        "capture.wav",
        "echec.wav",
        "illegal.wav",
        "legal.wav",
        "mat.wav",
        "nouveau.wav",
        "pat.wav",
        "promotion.wav",
    };
    return kind >= 0 && kind < SoundCount ? Names[kind] : nullptr;
}

} // namespace DorvalexArt
